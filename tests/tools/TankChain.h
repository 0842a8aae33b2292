// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The tank tests' own model of a band's network, kept apart from the code
// under test: its chain matrix (shunt C1, series L1, shunt C2, and for a
// pi-L a series L2), the figures read from it, and the plate current's
// pulse as a Fourier series.
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>

namespace vorb::test {

using Complex = std::complex<double>;
inline constexpr double kPi = std::numbers::pi;

struct Chain {
    Complex A{1}, B{0}, C{0}, D{1};
    void series(Complex Z) { B += A * Z, D += C * Z; }
    void shunt(Complex Y) { A += B * Y, C += D * Y; }
};

// Each part's loss a resistance in series, fixed at fo: |X(fo)| / Qu.
struct FixedLoss {
    double QuL = std::numeric_limits<double>::infinity();
    double QuC = std::numeric_limits<double>::infinity();
    double fo = 1;
};

inline Chain tankChain(double f, double C1, double L1, double C2, double L2,
                       const FixedLoss& loss = {}) {
    const double w = 2 * kPi * f, wo = 2 * kPi * loss.fo;
    const auto coil = [&](double L) { return Complex(wo * L / loss.QuL, w * L); };
    const auto capacitor = [&](double C) {
        return 1.0 / Complex(1 / (wo * C * loss.QuC), -1 / (w * C));
    };
    Chain m;
    m.shunt(capacitor(C1));
    m.series(coil(L1));
    m.shunt(capacitor(C2));
    if (L2 > 0) m.series(coil(L2));
    return m;
}

inline double returnLoss(const Chain& m, double R1, double R2) {
    const Complex Zin = (m.A * R2 + m.B) / (m.C * R2 + m.D);
    return -20 * std::log10(std::max(std::abs((Zin - R1) / (Zin + R1)), 1e-6));
}

// V2 over I1 with R2 across the output.
inline Complex transfer(const Chain& m, double R2) {
    return 1.0 / (m.C + m.D / R2);
}

// The n-th cosine coefficient of the pulse cos(wt) - cos(phi) within
// |wt| < phi, by the midpoint rule.
inline double pulseHarmonic(int n, double conductionDeg) {
    const double phi = conductionDeg * kPi / 360;
    constexpr int kSteps = 200000;
    double sum = 0;
    for (int k = 0; k < kSteps; ++k) {
        const double t = -kPi + (k + 0.5) * 2 * kPi / kSteps;
        if (std::abs(t) < phi) sum += (std::cos(t) - std::cos(phi)) * std::cos(n * t);
    }
    return sum * 2 / kSteps; // (1/pi) times the integral over a period
}

// A part's built value in a band's object of the document; 0 for none.
inline double part(const nlohmann::json& band, const char* name) {
    return band["parts"].contains(name) ? band["parts"][name]["built"].get<double>() : 0.0;
}

} // namespace vorb::test
