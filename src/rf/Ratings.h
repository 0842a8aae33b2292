// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The ratings to buy a part at: its stress with a margin, rounded up to a
// rating parts are sold at.
namespace vorb::rf {

// Ratings stand this many times the stress.
inline constexpr double kRatingMargin = 1.5;

// The least working voltage of the usual capacitor ratings (50 V, 100 V,
// 200 V, 300 V, 500 V, 630 V, 1 kV ... 30 kV, then 1-2-5 steps) that stands
// the margin over the peak voltage.
double capacitorVoltageRating(double Vpeak);

// The least current in 1-2-5 steps (0.1 A, 0.2 A, 0.5 A, 1 A ...) that
// stands the margin over the rms current: of a coil's wire or a bought
// inductor.
double inductorCurrentRating(double Irms);

} // namespace vorb::rf
