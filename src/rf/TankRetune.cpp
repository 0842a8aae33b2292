// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TankRetune.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace vorb::rf {

namespace {

// Finds the tune and load capacitors that bring a tank with fixed coils to an input of R1, then
// sums up what variable capacitors must cover over several bands. For one frequency, the network's
// layout is checked, a starting pair comes from the ideal parts' closed form, Newton's method
// refines it with the losses, and the input impedance is worked out afresh to judge the match. A
// band is two such solutions, one per edge. The range summary reads those results in two passes,
// since the limits in the second rest on the least values gathered in the first.
constexpr double kPicofaradsPerFarad = 1e12;
constexpr double kMatched = 1e-12; // |R1 Yin - 1| where Newton stops
// Looser than kMatched, so a search that stalls on rounding just short of 1e-12 still counts as a
// match.
constexpr double kAccepted = 1e-9; // ... and below which the match counts
constexpr int kNewtonSteps = 60;

double omega(double f) {
    return 2.0 * std::numbers::pi * f;
}

// Must run before the solving steps, which index net.tune, net.tune + 1 and net.load without a
// bounds check and take the middle one as the coil.
void checkShape(const TankNetwork& net) {
    const auto is = [&](int i, ArmPlace place, PartKind kind) {
        return i >= 0 && i < static_cast<int>(net.parts.size()) && net.parts[i].place == place &&
               net.parts[i].part.kind == kind;
    };
    if (!(net.load == net.tune + 2 && is(net.tune, ArmPlace::shunt, PartKind::capacitor) &&
          is(net.tune + 1, ArmPlace::series, PartKind::inductor) &&
          is(net.load, ArmPlace::shunt, PartKind::capacitor)))
        throw std::invalid_argument("retuning needs a shunt tune capacitor, a series coil and a "
                                    "shunt load capacitor in that order");
}

// The admittance the load capacitor sees toward R2.
Complex admittanceBeyondLoad(const TankNetwork& net, double f, double R2, const Losses& losses) {
    Complex Z = R2;
    // Walks from the R2 end back to the part just after the load capacitor. A pi (3 parts, load =
    // 2) never enters the loop and leaves Z = R2; a pi-L visits only index 3, its series L2.
    for (std::size_t i = net.parts.size(); i-- > static_cast<std::size_t>(net.load + 1);) {
        const TankPart& p = net.parts[i];
        const Complex Zp = partImpedance(p.part, f, losses);
        Z = p.place == ArmPlace::series ? Z + Zp : 1.0 / (1.0 / Z + 1.0 / Zp);
    }
    return 1.0 / Z;
}

struct Pair {
    double C1, C2;
};

// The ideal parts' closed form; nothing when the coil's reactance is
// beyond sqrt(R1 Rp) or neither root gives capacitors at or above 0.
bool losslessPair(const TankNetwork& net, double f, double R1, double R2, Pair& pair) {
    const double w = omega(f);
    const Complex Yp = admittanceBeyondLoad(net, f, R2, Losses{});
    const double Rp = 1.0 / Yp.real(), Bp = Yp.imag();
    const double XL = partReactance(net.parts[net.tune + 1].part, f);
    // With R1 = 1250, Rp = 50, XL = 150 and Bp = 0, disc is 62500 - 22500 = 40000, whose root is
    // 200. The plus sign gives B2 = 250 / 150 / 50 = 0.0333 S; the minus sign gives -0.02 S, which
    // no capacitor can supply, so it is skipped.
    const double disc = R1 * Rp - XL * XL;
    if (disc < 0) return false;
    const double held = w * net.parts[net.load].part.value;
    bool found = false;
    for (const double sign : {1.0, -1.0}) {
        const double B2 = (Rp + sign * std::sqrt(disc)) / XL / Rp - Bp;
        if (B2 < 0) continue;
        const Complex Zb = 1.0 / Complex(Yp.real(), Bp + B2) + Complex(0, XL);
        // B2 already makes the real part of the plate admittance 1/R1, so the tune capacitor only
        // has to cancel the imaginary part left over.
        const double B1 = -imag(1.0 / Zb);
        if (B1 < 0) continue;
        // The first usable root is taken whatever its distance, and the second replaces it only
        // when strictly nearer the held value. With no usable root, pair is left as the caller set
        // it.
        if (!found || std::fabs(B2 - held) < std::fabs(w * pair.C2 - held)) pair = {B1 / w, B2 / w};
        found = true;
    }
    return found;
}

// Zero at a match. Being complex, it gives two real equations for the two unknown capacitances.
Complex mismatch(const TankNetwork& net, double f, double R1, double R2, const Losses& losses,
                 Pair p) {
    return R1 / tankInputImpedance(withCapacitors(net, p.C1, p.C2), f, losses, R2) - 1.0;
}

// Newton's method on R1 Yin - 1 = 0 in the two capacitances, the Jacobian
// by differences, each step halved until the mismatch falls and both stay
// at or above 0.
Pair newton(const TankNetwork& net, double f, double R1, double R2, const Losses& losses, Pair p) {
    Complex r = mismatch(net, f, R1, R2, losses, p);
    for (int step = 0; step < kNewtonSteps && abs(r) > kMatched; ++step) {
        // The steps scale with the capacitances; the floor of 1e-15 F keeps them above zero when a
        // capacitor is at 0, as both are divided by below.
        const double h1 = 1e-7 * std::max(p.C1, 1e-15), h2 = 1e-7 * std::max(p.C2, 1e-15);
        const Complex d1 = (mismatch(net, f, R1, R2, losses, {p.C1 + h1, p.C2}) - r) / h1;
        const Complex d2 = (mismatch(net, f, R1, R2, losses, {p.C1, p.C2 + h2}) - r) / h2;
        const double det = d1.real() * d2.imag() - d2.real() * d1.imag();
        if (det == 0 || !std::isfinite(det)) break;
        // Cramer's rule on the real and imaginary parts of r + d1 dC1 + d2 dC2 = 0.
        const double dC1 = -(r.real() * d2.imag() - d2.real() * r.imag()) / det;
        const double dC2 = -(d1.real() * r.imag() - r.real() * d1.imag()) / det;
        bool improved = false;
        // Tries at most twenty lengths, from the full step down to about 2e-6 of it. Since only a
        // smaller mismatch is accepted, stopping early still returns the best pair so far.
        for (double t = 1.0; t > 1e-6; t *= 0.5) {
            const Pair next{p.C1 + t * dC1, p.C2 + t * dC2};
            if (next.C1 < 0 || next.C2 < 0) continue;
            const Complex rn = mismatch(net, f, R1, R2, losses, next);
            if (abs(rn) < abs(r)) {
                p = next;
                r = rn;
                improved = true;
                break;
            }
        }
        if (!improved) break;
    }
    return p;
}

std::string pF(double C) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g pF", C * kPicofaradsPerFarad);
    return text;
}

// The first value sets both ends; without the any flag, the initial 0 would stay as the minimum.
void widen(CapacitorRange& range, bool& any, double C) {
    range.min = any ? std::min(range.min, C) : C;
    range.max = any ? std::max(range.max, C) : C;
    any = true;
}

} // namespace

// Works on its own copy, so the caller's network keeps its capacitors. The indices must already be
// valid.
TankNetwork withCapacitors(TankNetwork net, double C1, double C2) {
    net.parts[net.tune].part.value = C1;
    net.parts[net.load].part.value = C2;
    return net;
}

Retune retuneTank(const TankNetwork& net, double f, double R1, double R2, const Losses& losses) {
    checkShape(net);
    Pair p{net.parts[net.tune].part.value, net.parts[net.load].part.value};
    losslessPair(net, f, R1, R2, p); // else Newton starts from the held values
    p = newton(net, f, R1, R2, losses, p);
    Retune r;
    const Complex Zin = tankInputImpedance(withCapacitors(net, p.C1, p.C2), f, losses, R2);
    // Judged from the final pair, however Newton's loop ended; C1 and C2 are filled in even when
    // this is false. A NaN also compares as unmatched.
    r.matched = abs(R1 / Zin - 1.0) < kAccepted;
    r.C1 = p.C1;
    r.C2 = p.C2;
    r.RL_dB = returnLossDb(Zin, R1);
    return r;
}

BandRetune retuneBand(const TankNetwork& net, const Band& band, double R1, double R2,
                      const Losses& losses) {
    return {band, retuneTank(net, band.low_Hz, R1, R2, losses),
            retuneTank(net, band.high_Hz, R1, R2, losses)};
}

TankRanges capacitorRanges(const std::vector<BandRetune>& bands, double cout, double ratio) {
    TankRanges ranges;
    bool anyTune = false, anyLoad = false;
    for (const BandRetune& b : bands) {
        for (const Retune* edge : {&b.low, &b.high}) {
            if (!edge->matched) {
                std::string message = b.band.name + ": no tune and load capacitors match at ";
                message += edge == &b.low ? "the low" : "the high";
                message += b.ownCoils ? " edge with the coils as given: use coils nearer the "
                                        "design's values or a narrower band"
                                      : " edge with the coils held: use a higher Q or a "
                                        "narrower band";
                ranges.flags.push_back({b.band.name, TankFlagKind::noMatch, "C1", message});
                continue;
            }
            const double tune = edge->C1 - cout;
            // A negative value is flagged but kept out of the tune range, where it would drag the
            // minimum below zero. The edge's load capacitor still counts.
            if (tune < 0)
                ranges.flags.push_back({b.band.name, TankFlagKind::tuneBelowZero, "C1",
                                        b.band.name + ": the tune capacitor would be " + pF(tune) +
                                            " (C1 " + pF(edge->C1) + " less cout " + pF(cout) +
                                            "): use a higher Q or a lower R1 so C1 grows"});
            else
                widen(ranges.tune, anyTune, tune);
            widen(ranges.load, anyLoad, edge->C2);
        }
    }
    // Each variable is taken to reach down to the least value any band
    // needs; a band needing more than ratio times that gets a padder.
    struct Variable {
        const char* part;
        const CapacitorRange& range;
        bool tune;
    };
    for (const Variable v :
         {Variable{"C1", ranges.tune, true}, Variable{"C2", ranges.load, false}}) {
        // Without a positive minimum, the ratio gives no usable upper limit, so the variable is
        // not checked.
        if (!(v.range.min > 0)) continue;
        const double top = ratio * v.range.min;
        for (const BandRetune& b : bands) {
            double need = 0, least = std::numeric_limits<double>::infinity();
            for (const Retune* edge : {&b.low, &b.high}) {
                if (!edge->matched) continue;
                const double C = v.tune ? edge->C1 - cout : edge->C2;
                need = std::max(need, C);
                least = std::min(least, C);
            }
            if (need <= top) continue;
            const double padder = need - top;
            std::string message = b.band.name + ": " + v.part + " needs up to " + pF(need) +
                                  ", beyond the " + pF(v.range.min) + " to " + pF(top) +
                                  " of a variable capacitor: ";
            // A padder shifts the whole band, so its least value must still be within reach. For a
            // 25 to 250 pF variable, a band of 280 to 300 pF takes a 50 pF padder, leaving 230 to
            // 250. A band of 60 to 300 pF would leave 10 pF at the bottom, below 25, so the other
            // advice is given.
            message += least - padder >= v.range.min
                           ? "switch in a padder of " + pF(padder) + " on this band"
                           : std::string("the band's own span is wider than the variable's: "
                                         "raise the least value (a higher Q or a lower R1 on "
                                         "the band that sets it) or use a wider variable");
            ranges.flags.push_back({b.band.name, TankFlagKind::beyondRange, v.part, message});
        }
    }
    return ranges;
}

} // namespace vorb::rf
