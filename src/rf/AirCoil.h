// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Single-layer air-cored coils by Wheeler's formula,
//   L [uH] = d^2 n^2 / (18 d + 40 l), d and l in inches,
// d the diameter to the wire's centre and l = n p the winding's length.
// Wheeler gives it as good to about 1 % for l > 0.4 d; shorter coils read low.

namespace vorb::rf {

// The winding's length over its diameter above which the formula holds to about 1 %.
inline constexpr double kWheelerLeastLengthOverDiameter = 0.4;

// L in henries of n turns of diameter d_mm at pitch pitch_mm.
double wheelerInductance(double turns, double d_mm, double pitch_mm);

struct AirCoil {
    double turns = 0;                // not rounded: the builder rounds and taps
    double length_mm = 0;            // turns times pitch
    bool withinWheelerRange = false; // length above 0.4 d
};

// The turns that give L (H) at this diameter and pitch: the positive root
// of d^2 n^2 - 40 L p n - 18 L d = 0.
AirCoil airCoilFor(double L, double d_mm, double pitch_mm);

} // namespace vorb::rf
