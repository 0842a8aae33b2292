// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/AirCoil.h"

#include <cmath>
#include <stdexcept>

namespace vorb::rf {

namespace {

// Works Wheeler's formula both ways, from turns to inductance and from a wanted inductance to
// turns, converting to the formula's inches and microhenries on the way in and back to millimetres
// and henries on the way out.
constexpr double kMmPerInch = 25.4;
constexpr double kHenriesPerMicrohenry = 1e-6;

void checkShape(double d_mm, double pitch_mm) {
    // Negated comparisons refuse NaN along with zero and negative values.
    if (!(d_mm > 0)) throw std::invalid_argument("a coil's diameter must be above 0 mm");
    if (!(pitch_mm > 0)) throw std::invalid_argument("a coil's pitch must be above 0 mm");
}

} // namespace

double wheelerInductance(double turns, double d_mm, double pitch_mm) {
    checkShape(d_mm, pitch_mm);
    const double d = d_mm / kMmPerInch, l = turns * pitch_mm / kMmPerInch;
    return d * d * turns * turns / (18.0 * d + 40.0 * l) * kHenriesPerMicrohenry;
}

AirCoil airCoilFor(double L, double d_mm, double pitch_mm) {
    checkShape(d_mm, pitch_mm);
    if (!(L > 0)) throw std::invalid_argument("a coil's inductance must be above 0 H");
    const double uH = L / kHenriesPerMicrohenry;
    const double d = d_mm / kMmPerInch, p = pitch_mm / kMmPerInch;
    const double b = 40.0 * uH * p;
    AirCoil coil;
    // The roots' product, -18 uH / d, is negative, so only the plus sign gives a positive count;
    // 72 is 4 times 18.
    coil.turns = (b + std::sqrt(b * b + 72.0 * uH * d * d * d)) / (2.0 * d * d);
    coil.length_mm = coil.turns * pitch_mm;
    coil.withinWheelerRange = coil.length_mm > kWheelerLeastLengthOverDiameter * d_mm;
    return coil;
}

} // namespace vorb::rf
