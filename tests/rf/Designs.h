// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
#include "rf/Complex.h"
// Designs the engine's tests run through: equal and unequal terminations,
// low and high Q, fx above and below fo.
#include "calc/Inputs.h"
#include "calc/SectionCalculation.h"

#include <array>
#include <cmath>
#include <complex>

namespace vorb::test {

inline const std::array<Inputs, 6> kDesigns{{
    {100, 200, 50, 50, 1},
    {14.2f, 7, 50, 12.5f, 3},
    {3.5f, 10, 1000, 50, 5},
    {450, 150, 75, 50, 0.8f},
    {1, 0.5f, 50, 50, 10},
    {28, 84, 600, 600, 0.3f},
}};

inline double hertz(float MHz) {
    return static_cast<double>(MHz) * 1e6;
}

// -10 log10(1 - |Gamma|^2): the part of the transducer loss that is
// reflected at the R1 end.
inline double mismatchLossDb(std::complex<double> Zin, double R1) {
    return -10.0 * std::log10(1.0 - std::norm((Zin - R1) / (Zin + R1)));
}
inline double mismatchLossDb(rf::Complex Zin, double R1) {
    return mismatchLossDb(std::complex<double>(Zin), R1);
}

} // namespace vorb::test
