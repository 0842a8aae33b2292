// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/PlateCurrent.h"

#include "base/PortableMath.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vorb::rf {

namespace {

struct ClassFigures {
    AmplifierClass c;
    const char* name;
    double K;
    double conductionDeg;
};

constexpr ClassFigures kClasses[] = {
    {AmplifierClass::A, "A", 1.3, 360},
    {AmplifierClass::AB, "AB", 1.5, 220},
    {AmplifierClass::B, "B", 1.57, 180},
    {AmplifierClass::C, "C", 2.0, 120},
};

const ClassFigures& figures(AmplifierClass c) {
    return kClasses[static_cast<int>(c)];
}

} // namespace

std::optional<AmplifierClass> amplifierClassNamed(std::string_view name) {
    for (const ClassFigures& f : kClasses)
        if (name == f.name) return f.c;
    return std::nullopt;
}

const char* amplifierClassName(AmplifierClass c) {
    return figures(c).name;
}

double plateLoadFactor(AmplifierClass c) {
    return figures(c).K;
}

double plateLoadResistance(double plateV, double plateA, AmplifierClass c) {
    return plateV / (plateLoadFactor(c) * plateA);
}

double conductionAngleDeg(AmplifierClass c) {
    return figures(c).conductionDeg;
}

// The Fourier coefficients of the cut-off cosine (Terman's, as tabulated by
// Shade): with phi the half angle and D = pi (1 - cos phi),
//   I0 = (sin phi - phi cos phi) / D
//   I1 = (phi - sin phi cos phi) / D
//   In = 2 (sin(n phi) cos phi - n cos(n phi) sin phi) / (n (n^2 - 1) D), n >= 2.
double pulseCoefficient(int n, double conductionDeg) {
    if (!(conductionDeg > 0 && conductionDeg <= 360))
        throw std::invalid_argument("a conduction angle lies above 0 and up to 360 degrees");
    if (n < 0) throw std::invalid_argument("a harmonic's number is 0 or more");
    const double phi = conductionDeg / 360.0 * std::numbers::pi;
    const double s = portable::sin(phi), c = portable::cos(phi);
    const double D = std::numbers::pi * (1.0 - c);
    if (n == 0) return (s - phi * c) / D;
    if (n == 1) return (phi - s * c) / D;
    const double nd = n;
    return 2.0 * (portable::sin(nd * phi) * c - nd * portable::cos(nd * phi) * s) /
           (nd * (nd * nd - 1.0) * D);
}

std::array<double, kHighestHarmonic + 1> pulseCoefficients(double conductionDeg) {
    std::array<double, kHighestHarmonic + 1> I{};
    for (int n = 0; n <= kHighestHarmonic; ++n)
        I[n] = pulseCoefficient(n, conductionDeg);
    return I;
}

} // namespace vorb::rf
