// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorb::rf {

namespace {

// Complex numbers as two doubles: products and sums written out, so that no
// library call checks for infinities on every operation.
struct C {
    double re, im;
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
inline C reciprocal(C z) {
    const double n = 1.0 / (z.re * z.re + z.im * z.im);
    return {z.re * n, -z.im * n};
}
inline double norm(C z) {
    return z.re * z.re + z.im * z.im;
}

// One part's impedance at omega: the reactance, and a resistance either set
// once (fixed law) or |X| / Qu (constant law).
struct PartModel {
    bool inductor;
    double value;
    double fixedR;       // fixed law, or 0 for an ideal part
    double perReactance; // constant law: 1 / Qu, else 0
};

PartModel model(const Part& part, const Losses& losses) {
    const double Qu = part.kind == PartKind::inductor ? losses.QuL : losses.QuC;
    const bool lossy = !std::isinf(Qu);
    const bool fixed = losses.law == QLaw::fixed;
    return {part.kind == PartKind::inductor, part.value,
            lossy && fixed ? partResistance(part, losses.fo, losses) : 0.0,
            lossy && !fixed ? 1.0 / Qu : 0.0};
}

// 2 to 3 operations and, for a capacitor, one division.
inline C impedance(const PartModel& p, double omega) {
    const double X = p.inductor ? omega * p.value : -1.0 / (omega * p.value);
    return {p.fixedR + std::fabs(X) * p.perReactance, X};
}

struct Chain {
    C A, B, C_, D;
};

// shunt Y1, series Z2, shunt Y3: A = 1 + Z2 Y3, B = Z2, C = Y1 A + Y3,
// D = 1 + Y1 Z2.
inline Chain piChain(C Y1, C Z2, C Y3) {
    const C A = C{1, 0} + Z2 * Y3;
    return {A, Z2, Y1 * A + Y3, C{1, 0} + Y1 * Z2};
}

// series Z1, shunt Y2, series Z3: A = 1 + Z1 Y2, B = Z1 + A Z3, C = Y2,
// D = 1 + Y2 Z3.
inline Chain teeChain(C Z1, C Y2, C Z3) {
    const C A = C{1, 0} + Z1 * Y2;
    return {A, Z1 + A * Z3, Y2, C{1, 0} + Y2 * Z3};
}

} // namespace

namespace {

enum class Shape { pi, tee, other };

// A three-arm ladder with one part an arm has a closed form.
Shape shapeOf(const Ladder& ladder) {
    const std::vector<Placement>& arms = ladder.topology->arms;
    if (arms.size() != 3 || ladder.parts.size() != 3) return Shape::other;
    for (std::size_t i = 0; i < 3; ++i)
        if (armOf(ladder, i) != static_cast<int>(i)) return Shape::other;
    const Placement s = Placement::series, p = Placement::shunt;
    if (arms == std::vector<Placement>{p, s, p}) return Shape::pi;
    if (arms == std::vector<Placement>{s, p, s}) return Shape::tee;
    return Shape::other;
}

void chainFigures(const Ladder& ladder, const double* f, std::size_t n,
                  const Terminations& terms, const Losses& losses, double* G, double* RL) {
    for (std::size_t i = 0; i < n; ++i) {
        const Abcd m = ladderAbcd(ladder, f[i], losses);
        G[i] = transducerGainDb(m, terms.R1, terms.R2);
        RL[i] = returnLossDb(inputImpedance(m, terms.R2), terms.R1);
    }
}

} // namespace

void gainAndReturnLoss(const Ladder& ladder, const double* f, std::size_t n,
                       const Terminations& terms, const Losses& losses, double* G, double* RL) {
    const Shape shape = shapeOf(ladder);
    if (shape == Shape::other) return chainFigures(ladder, f, n, terms, losses, G, RL);
    const std::array<PartModel, 3> parts{model(ladder.parts[0], losses),
                                         model(ladder.parts[1], losses),
                                         model(ladder.parts[2], losses)};
    const double R1 = terms.R1, R2 = terms.R2;
    const double gainOffset = 10.0 * std::log10(4.0 * R1 * R2);
    constexpr double kFloor2 = kReflectionFloor * kReflectionFloor;
    const bool pi = shape == Shape::pi;
    for (std::size_t i = 0; i < n; ++i) {
        const double omega = 2.0 * std::numbers::pi * f[i];
        const C z0 = impedance(parts[0], omega), z1 = impedance(parts[1], omega),
                z2 = impedance(parts[2], omega);
        const Chain m =
            pi ? piChain(reciprocal(z0), z1, reciprocal(z2)) : teeChain(z0, reciprocal(z1), z2);
        // den = (A R2 + B) + R1 (C R2 + D); Gamma's numerator has the minus.
        const C P = m.A * R2 + m.B;
        const C Q = (m.C_ * R2 + m.D) * R1;
        const double den2 = norm(P + Q);
        const double num2 = std::max(norm(P - Q), kFloor2 * den2);
        const double logDen = 10.0 * std::log10(den2);
        G[i] = gainOffset - logDen;
        RL[i] = logDen - 10.0 * std::log10(num2);
    }
}

} // namespace vorb::rf
