// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Figures.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorb::rf {

namespace {

// Complex numbers as two doubles: products and sums written out.
struct C {
    double re = 0, im = 0;
};

inline C operator+(C a, C b) {
    return {a.re + b.re, a.im + b.im};
}
inline C operator-(C a, C b) {
    return {a.re - b.re, a.im - b.im};
}
inline C operator*(C a, C b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline C operator*(C a, double k) {
    return {a.re * k, a.im * k};
}
inline double norm(C z) {
    return z.re * z.re + z.im * z.im;
}
// As Ladder's conj(z) / norm(z), to the bit.
inline C reciprocal(C z) {
    const double n = norm(z);
    return {z.re / n, -z.im / n};
}

inline double omegaOf(double f) {
    return 2.0 * std::numbers::pi * f;
}

constexpr double kFloor2 = kReflectionFloor * kReflectionFloor;

// Below these the walk's figure carries more than 1e-10 of its own size in
// rounding (a gain or a return loss within a ten-thousandth of a dB of 0 is
// the logarithm of a number that close to 1; a group delay this much smaller
// than the slope it is taken from is their difference), and the point
// analysis's operations are followed instead, so that the figure is today's
// to the bit.
constexpr double kNearlyNoDecibels = 1e-4;
constexpr double kNearlyNoDelay = 1e-4;

} // namespace

// What one walk from the load to the source gives, one ampere into R2.
struct LadderFigures::Walk {
    C V1, I1;        // at the R1 end
    C dV1, dI1;      // their slopes by omega, when asked for
    double heat = 0; // W dissipated in the parts, when asked for
};

LadderFigures::LadderFigures(const Ladder& ladder, const Terminations& terms, const Losses& losses)
    : ladder_(ladder), losses_(losses), R1_(terms.R1), R2_(terms.R2) {
    const double omegaO = omegaOf(losses.fo);
    for (const Part& part : ladder.parts) {
        const bool inductor = part.kind == PartKind::inductor;
        const double Qu = inductor ? losses.QuL : losses.QuC;
        const bool lossy = !std::isinf(Qu);
        const bool fixed = losses.law == QLaw::fixed;
        PartModel m;
        m.inductor = inductor;
        m.value = part.value;
        if (lossy && fixed) {
            m.fixedR = partResistance(part, losses.fo, losses);
            m.fixedPerValue = inductor ? omegaO / Qu : 1.0 / (omegaO * Qu);
        }
        if (lossy && !fixed) {
            m.perReactance = 1.0 / Qu;
            m.Qu = Qu;
        }
        parts_.push_back(m);
    }
    const std::vector<PartSlot>& slots = ladder.topology->parts;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (arms_.empty() || slots[i].arm != slots[arms_.back().first].arm)
            arms_.push_back(
                {ladder.topology->arms[static_cast<std::size_t>(slots[i].arm)] == Placement::series,
                 i, i});
        arms_.back().last = i + 1;
    }
}

void LadderFigures::setValue(std::size_t index, double value) {
    ladder_.parts[index].value = value;
    PartModel& m = parts_[index];
    m.value = value;
    if (m.fixedPerValue != 0)
        m.fixedR = m.inductor ? value * m.fixedPerValue : m.fixedPerValue / value;
}

LadderFigures::Walk LadderFigures::walk(double f, bool heat, bool slope) const {
    const double w = omegaOf(f);
    // Each part's impedance and its slope by omega: X = omega L or
    // -1 / (omega C), dX/domega = |X| / omega either way; the constant law's
    // resistance |X| / Qu turns with it, up for an inductor, down for a
    // capacitor.
    const auto impedance = [&](const PartModel& p, C& dZ) {
        const double X = p.inductor ? w * p.value : -1.0 / (w * p.value);
        const double absX = std::fabs(X);
        if (slope) {
            const double dX = absX / w;
            dZ = {(p.inductor ? dX : -dX) * p.perReactance, dX};
        }
        return C{p.fixedR + absX * p.perReactance, X};
    };
    Walk s;
    C V{R2_, 0}, I{1, 0}, dV, dI;
    for (auto a = arms_.rbegin(); a != arms_.rend(); ++a) {
        C dZ;
        if (a->series) {
            C Za, dZa;
            if (a->last - a->first == 1) {
                Za = impedance(parts_[a->first], dZa);
                if (heat) s.heat += norm(I) * Za.re;
            } else {
                // In parallel: Za = 1 / sum(1 / Zi), dZa = Za^2 sum(dZi / Zi^2).
                C sum, dSum;
                for (std::size_t i = a->first; i < a->last; ++i) {
                    const C Yi = reciprocal(impedance(parts_[i], dZ));
                    sum = sum + Yi;
                    if (slope) dSum = dSum + dZ * Yi * Yi;
                }
                Za = reciprocal(sum);
                if (slope) dZa = Za * Za * dSum;
                if (heat) {
                    const C Va = Za * I;
                    for (std::size_t i = a->first; i < a->last; ++i) {
                        const C Zi = impedance(parts_[i], dZ);
                        s.heat += norm(Va) / norm(Zi) * Zi.re;
                    }
                }
            }
            if (slope) dV = dV + dZa * I + Za * dI;
            V = V + Za * I;
        } else {
            // In series in a shunt arm: Za = sum(Zi).
            C Za, dZa;
            double R = 0;
            for (std::size_t i = a->first; i < a->last; ++i) {
                const C Zi = impedance(parts_[i], dZ);
                Za = Za + Zi;
                dZa = dZa + dZ;
                R += Zi.re;
            }
            const C Ya = reciprocal(Za);
            const C Ia = V * Ya;
            if (heat) s.heat += norm(Ia) * R;
            if (slope) {
                // d(V / Za) = dV Ya - V dZa Ya^2
                dI = dI + dV * Ya - V * dZa * Ya * Ya;
            }
            I = I + Ia;
        }
    }
    s.V1 = V;
    s.I1 = I;
    s.dV1 = dV;
    s.dI1 = dI;
    return s;
}

SweepFigures LadderFigures::at(double f, unsigned which) const {
    const Walk s = walk(f, (which & kDissipated) != 0, (which & kDelay) != 0);
    const C den = s.V1 + s.I1 * R1_;
    const double den2 = norm(den);
    SweepFigures out;
    if (which & kGain) {
        out.G_dB = gainOf(den2);
        if (std::fabs(out.G_dB) < kNearlyNoDecibels)
            out.G_dB = transducerGainDb(ladderAbcd(ladder_, f, losses_), R1_, R2_);
    }
    if (which & kReturnLoss) {
        out.RL_dB = returnLossOf(norm(s.V1 - s.I1 * R1_) / den2);
        if (out.RL_dB < kNearlyNoDecibels)
            out.RL_dB = rf::returnLossDb(inputImpedance(ladderAbcd(ladder_, f, losses_), R2_), R1_);
    }
    if (which & kDissipated)
        out.dissipated_dB = 10.0 / std::numbers::ln10 * portable::log1p(s.heat / R2_);
    if (which & kDelay) {
        // Im(dden / den) = Im(dden conj(den)) / |den|^2
        const C dden = s.dV1 + s.dI1 * R1_;
        const double im = dden.im * den.re - dden.re * den.im;
        out.groupDelay_s = im / den2;
        if (std::fabs(im) < kNearlyNoDelay * std::sqrt(norm(dden) * den2)) {
            const AbcdSlope slope = ladderAbcdSlope(ladder_, f, losses_);
            out.groupDelay_s = delayOfDenominator(terminated(slope.m, R1_, R2_).den,
                                                  terminated(slope.dm, R1_, R2_).den);
        }
    }
    return out;
}

double LadderFigures::gainOf(double denominator2) const {
    return 10.0 * portable::log10(4.0 * R1_ * R2_ / denominator2);
}

double LadderFigures::returnLossOf(double reflection2) {
    return reflection2 <= kFloor2 ? -20.0 * portable::log10(kReflectionFloor)
                                  : -10.0 * portable::log10(reflection2);
}

double LadderFigures::denominator2(double f) const {
    const Walk s = walk(f, false, false);
    return norm(s.V1 + s.I1 * R1_);
}

double LadderFigures::reflection2(double f) const {
    const Walk s = walk(f, false, false);
    return std::max(norm(s.V1 - s.I1 * R1_) / norm(s.V1 + s.I1 * R1_), kFloor2);
}

double LadderFigures::gainDb(double f) const {
    return at(f, kGain).G_dB;
}

double LadderFigures::returnLossDb(double f) const {
    return at(f, kReturnLoss).RL_dB;
}

// ladderAbcd's operations without those on the elements' ones and zeros,
// which change nothing: the same matrix to the bit.
Abcd LadderFigures::chain(double f) const {
    const double w = omegaOf(f);
    const auto impedance = [&](const PartModel& p) {
        const double X = p.inductor ? w * p.value : -1.0 / (w * p.value);
        return C{p.fixedR + std::fabs(X) / p.Qu, X};
    };
    C A{1, 0}, B, Cm, D{1, 0};
    for (const ArmRange& a : arms_) {
        C Za;
        if (a.last - a.first == 1) {
            Za = impedance(parts_[a.first]);
        } else if (a.series) {
            C sum;
            for (std::size_t i = a.first; i < a.last; ++i)
                sum = sum + reciprocal(impedance(parts_[i]));
            Za = reciprocal(sum);
        } else {
            for (std::size_t i = a.first; i < a.last; ++i)
                Za = Za + impedance(parts_[i]);
        }
        if (a.series) {
            // times [1 Z; 0 1]
            B = A * Za + B;
            D = Cm * Za + D;
        } else {
            // times [1 0; Y 1]
            const C Y = reciprocal(Za);
            A = A + B * Y;
            Cm = Cm + D * Y;
        }
    }
    return {{A.re, A.im}, {B.re, B.im}, {Cm.re, Cm.im}, {D.re, D.im}};
}

SParameters LadderFigures::sParameters(double f, const Reference& ref) const {
    return rf::sParameters(chain(f), ref.Z01, ref.Z02);
}

} // namespace vorb::rf
