// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/AirCoil.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vorb::rf {
namespace {

// Wheeler in his own units, written out here: uH from inches.
double wheelerMicrohenries(double d_in, double n, double l_in) {
    return d_in * d_in * n * n / (18 * d_in + 40 * l_in);
}

TEST(AirCoil, TurnsGiveTheInductanceByWheeler) {
    const struct {
        double L_uH, d_mm, pitch_mm;
    } cases[] = {{0.5, 25, 2}, {1.5, 50, 3}, {5.6, 64, 4}, {12, 76, 3.2}, {30, 60, 1.5}};
    for (const auto& c : cases) {
        const AirCoil coil = airCoilFor(c.L_uH * 1e-6, c.d_mm, c.pitch_mm);
        EXPECT_NEAR(wheelerMicrohenries(c.d_mm / 25.4, coil.turns, coil.turns * c.pitch_mm / 25.4),
                    c.L_uH, 1e-9 * c.L_uH)
            << c.L_uH;
        EXPECT_DOUBLE_EQ(coil.length_mm, coil.turns * c.pitch_mm);
        EXPECT_EQ(coil.withinWheelerRange, coil.length_mm > 0.4 * c.d_mm);
        EXPECT_NEAR(wheelerInductance(coil.turns, c.d_mm, c.pitch_mm), c.L_uH * 1e-6,
                    1e-9 * c.L_uH * 1e-6);
    }
}

TEST(AirCoil, AWorkedCoilAndTheRangeOfValidity) {
    // 2 in across, 10 turns over 2 in: 4 * 100 / (36 + 80) uH.
    EXPECT_NEAR(wheelerInductance(10, 50.8, 5.08), 400.0 / 116 * 1e-6, 1e-15);
    const AirCoil worked = airCoilFor(400.0 / 116 * 1e-6, 50.8, 5.08);
    EXPECT_NEAR(worked.turns, 10, 1e-9);
    EXPECT_TRUE(worked.withinWheelerRange);
    // A small L on a fat form at a fine pitch: a short coil, out of range.
    const AirCoil shortCoil = airCoilFor(0.3e-6, 75, 1);
    EXPECT_LT(shortCoil.length_mm, 0.4 * 75);
    EXPECT_FALSE(shortCoil.withinWheelerRange);
    EXPECT_THROW(airCoilFor(1e-6, 0, 2), std::invalid_argument);
    EXPECT_THROW(airCoilFor(1e-6, 50, 0), std::invalid_argument);
    EXPECT_THROW(airCoilFor(0, 50, 2), std::invalid_argument);
}

} // namespace
} // namespace vorb::rf
