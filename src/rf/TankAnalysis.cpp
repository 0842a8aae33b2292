// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TankAnalysis.h"

#include "base/PortableMath.h"
#include "rf/PlateCurrent.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vorb::rf {

namespace {

// Judges a tank by solving it for 1 V across the load and scaling that linear solution to the
// wanted drive. tankPower and tankStress scale it for a given power in R2, while tankStressOverSwr
// takes the plate current of that matched case and holds its magnitude for every load on the SWR
// circle. harmonicLevels needs no scaling: it weighs the plate current's pulse coefficients by the
// transfer impedance at each harmonic and compares them with the fundamental.
constexpr double kSpurRuleEdge = 30e6;
constexpr double kSpurLimitBelowEdge = 43;
constexpr double kSpurLimitAboveEdge = 60;

// This is mean power only because the phasors are rms; peak phasors would need a factor of one
// half.
double powerInto(Complex V, Complex I) {
    return real(V * conj(I));
}

// The solution at ZL with every phasor scaled by k.
TankSolution scaled(TankSolution s, double k) {
    // Voltages and currents take the same factor, so impedances are unchanged and powers grow as
    // k^2. Every phasor must be scaled, or the parts and the ports would describe different
    // drives.
    for (ArmState& p : s.parts)
        p = {p.V * k, p.I * k};
    s.V1 *= k;
    s.I1 *= k;
    s.V2 *= k;
    s.I2 *= k;
    return s;
}

// Matched at R2 and driven for load_W into it.
TankSolution matchedSolution(const TankNetwork& net, double f, double R2, const Losses& losses,
                             double load_W) {
    const TankSolution unit = solveTank(net, f, losses, R2); // 1 V across R2
    // 1 V rms across R2 gives 1 / R2 watts, so a factor k gives k^2 / R2. For 100 W into 50 ohm, k
    // is about 70.7, the rms load voltage.
    return scaled(unit, std::sqrt(load_W * R2));
}

void keepMost(WorstFigure& worst, double value, double phase_deg) {
    if (value > worst.value) worst = {value, phase_deg};
}

} // namespace

// Exactly 30 MHz falls on the 60 dB side.
double defaultSpurLimitDb(double f) {
    return f < kSpurRuleEdge ? kSpurLimitBelowEdge : kSpurLimitAboveEdge;
}

std::vector<HarmonicLevel> harmonicLevels(const TankNetwork& net, double f, double R2,
                                          const Losses& losses, double conductionDeg,
                                          double spurLimitDb) {
    const auto I = pulseCoefficients(conductionDeg);
    // The coefficients are indexed by harmonic number, so I[1] is the fundamental. The actual
    // plate current cancels in the ratio below.
    const double fundamental = I[1] * abs(transferImpedance(net, f, losses, R2));
    std::vector<HarmonicLevel> levels;
    for (int n = 2; n <= kHighestHarmonic; ++n) {
        // A pulse coefficient may be negative, which is only a phase, so its magnitude is used.
        // The tank is solved afresh at n f.
        const double at = std::fabs(I[n]) * abs(transferImpedance(net, n * f, losses, R2));
        HarmonicLevel h;
        h.n = n;
        // An absent harmonic has no logarithm and gets -infinity, which passes. One at 0.01 of the
        // fundamental is -40 dBc and fails a limit of 43 dB.
        h.dBc = at > 0 ? 20.0 * portable::log10(at / fundamental)
                       : -std::numeric_limits<double>::infinity();
        h.limit_dBc = -spurLimitDb;
        h.pass = h.dBc <= h.limit_dBc;
        levels.push_back(h);
    }
    return levels;
}

TankPower tankPower(const TankNetwork& net, double f, double R2, const Losses& losses,
                    double load_W) {
    const TankSolution s = matchedSolution(net, f, R2, losses, load_W);
    TankPower p;
    p.input_W = powerInto(s.V1, s.I1);
    p.load_W = powerInto(s.V2, s.I2);
    p.loss_W = p.input_W - p.load_W;
    p.efficiency = p.load_W / p.input_W;
    for (std::size_t i = 0; i < net.parts.size(); ++i) {
        // Each part's heat comes from its own current, separately from loss_W, which is the
        // difference between the two ports.
        const double Irms = abs(s.parts[i].I);
        p.part_W.push_back(Irms * Irms * partResistance(net.parts[i].part, f, losses));
    }
    return p;
}

TankStress tankStress(const TankNetwork& net, double f, double R2, const Losses& losses,
                      double load_W, double plateV_dc) {
    const TankSolution s = matchedSolution(net, f, R2, losses, load_W);
    TankStress t;
    for (const ArmState& p : s.parts)
        t.parts.push_back({std::numbers::sqrt2 * abs(p.V), abs(p.I)});
    t.plateVpeak = std::numbers::sqrt2 * abs(s.V1);
    // The supply and the RF crest add: 2000 V DC with 1500 V peak gives 3500 V.
    t.blockingVpeak = plateV_dc + t.plateVpeak;
    t.load_W = powerInto(s.V2, s.I2);
    return t;
}

TankWorstStress tankStressOverSwr(const TankNetwork& net, double f, double R2, const Losses& losses,
                                  double load_W, double plateV_dc, double swr, int phases) {
    // Only the current's magnitude is carried over, so the power reaching a mismatched load is
    // generally not load_W.
    const double plateA = abs(matchedSolution(net, f, R2, losses, load_W).I1);
    TankWorstStress w;
    w.swr = swr;
    w.parts.resize(net.parts.size());
    for (int k = 0; k < phases; ++k) {
        const double phase = 360.0 * k / phases;
        const TankSolution unit = solveTank(net, f, losses, loadOfSwr(R2, swr, phase));
        // Dividing by this load's own input current brings it to plateA at every phase; the plate
        // voltage then follows the tank's input impedance.
        const TankSolution s = scaled(unit, plateA / abs(unit.I1));
        for (std::size_t i = 0; i < net.parts.size(); ++i) {
            keepMost(w.parts[i].Vpeak, std::numbers::sqrt2 * abs(s.parts[i].V), phase);
            keepMost(w.parts[i].Irms, abs(s.parts[i].I), phase);
        }
        const double plate = std::numbers::sqrt2 * abs(s.V1);
        keepMost(w.plateVpeak, plate, phase);
        keepMost(w.blockingVpeak, plateV_dc + plate, phase);
    }
    return w;
}

} // namespace vorb::rf
