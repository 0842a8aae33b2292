// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A valve's plate as the tank sees it: the load resistance its DC figures
// ask for, and the harmonics of its plate current, a cosine pulse cut off
// outside the conduction angle.
#include <array>
#include <optional>
#include <string_view>

namespace vorb::rf {

enum class AmplifierClass { A, AB, B, C };

// "A", "AB", "B" or "C"; nothing for any other text.
std::optional<AmplifierClass> amplifierClassNamed(std::string_view name);
const char* amplifierClassName(AmplifierClass c);

// K in R1 = V / (K I): 1.3, 1.5, 1.57, 2.0.
double plateLoadFactor(AmplifierClass c);
// The plate load resistance (ohm) for the DC plate voltage (V) and current (A).
double plateLoadResistance(double plateV, double plateA, AmplifierClass c);

// The conduction angle taken for the class, in degrees: 360, 220, 180, 120.
double conductionAngleDeg(AmplifierClass c);

// The plate current i = Imax (cos wt - cos phi) / (1 - cos phi) for
// |wt| < phi = theta / 2 and 0 elsewhere, written as I0 + sum In cos(n wt):
// In / Imax for n = 0 (the DC) and up, in closed form. theta in degrees,
// above 0 and up to 360.
double pulseCoefficient(int n, double conductionDeg);

inline constexpr int kHighestHarmonic = 5;
// In / Imax for n = 0 .. kHighestHarmonic.
std::array<double, kHighestHarmonic + 1> pulseCoefficients(double conductionDeg);

} // namespace vorb::rf
