// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Toroids.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vorb::rf {
namespace {

// Checks the lookup of toroid cores and the windings worked out for them and for air coils, with
// expected sizes turned from inches at 25.4 mm. A lookup gives an optional core, which the winding
// test hands on to get turns, inductance and wire length. The tests share no state.
TEST(Toroids, NamesAreReadWhateverTheirCaseAndDash) {
    struct Case {
        const char* name;
        int size, mix;
        double AL, odMm;
    };
    const Case found[] = {{"T50-2", 50, 2, 49, 12.7},    {"t68-6", 68, 6, 47, 17.526},
                          {"T-50-2", 50, 2, 49, 12.7},   {"T37-10", 37, 10, 25, 9.525},
                          {"T200-2", 200, 2, 120, 50.8}, {"T94-10", 94, 10, 58, 23.9268}};
    for (const Case& c : found) {
        const auto core = findToroid(c.name);
        ASSERT_TRUE(core.has_value()) << c.name;
        EXPECT_EQ(core->size, c.size);
        EXPECT_EQ(core->mix, c.mix);
        EXPECT_DOUBLE_EQ(core->AL, c.AL);
        EXPECT_NEAR(core->odMm, c.odMm, 1e-9);
    }
    // T200-10 is well formed but has no row in the table; T50-2x and T50--2 fail although T50-2
    // alone would be found.
    for (const char* name : {"T50", "T50-3", "T200-10", "T50-2x", "X50-2", "", "T-2", "T50--2"})
        EXPECT_FALSE(findToroid(name).has_value()) << name;
}

TEST(Toroids, TableCoversTheThreeMixes) {
    int perMix[11] = {};
    for (const ToroidCore& c : toroidCores()) {
        ++perMix[c.mix];
        EXPECT_GT(c.odMm, c.idMm);
        EXPECT_GT(c.heightMm, 0);
    }
    EXPECT_EQ(perMix[2], 11);
    EXPECT_EQ(perMix[6], 11);
    EXPECT_EQ(perMix[10], 6); // T-37 to T-94: the larger sizes are not made in mix 10
}

TEST(Toroids, WindingRoundsToWholeTurns) {
    const ToroidCore core = *findToroid("T50-2"); // AL 49, 0.500 x 0.303 x 0.190 in
    // 1.162 uH: 100 sqrt(1.162 / 49) = 15.4 turns, so 15, giving 49 * 15^2 / 10^4 uH.
    const ToroidWinding w = windToroid(core, 1.162e-6);
    EXPECT_EQ(w.turns, 15);
    EXPECT_NEAR(w.inductance, 1.1025e-6, 1e-15);
    // Two heights and two radial faces of (OD - ID) / 2 each: 9.652 + 5.0038 mm before the
    // allowance.
    const double perTurn = 2 * 0.190 * 25.4 + (0.500 - 0.303) * 25.4 + kTurnAllowanceMm;
    EXPECT_NEAR(w.wireLengthMm, 15 * perTurn + kLeadsAllowanceMm, 1e-9);
    // 100 sqrt(1e-6 / 49) is about 0.014 turns, which would round to 0; one turn is the least.
    EXPECT_EQ(windToroid(core, 1e-12).turns, 1);
}

TEST(Toroids, AirCoilSatisfiesWheeler) {
    for (double L : {0.2e-6, 1.3e-6, 5e-6}) {
        const AirWinding coil = windAirCoil(L, 12.7, 1.27); // half an inch, 20 turns per inch
        // The turns stay fractional: a whole number could not meet the formula to 1e-9.
        const double d = 0.5, l = coil.turns * 0.05;
        EXPECT_NEAR(d * d * coil.turns * coil.turns / (18 * d + 40 * l), L * 1e6, 1e-9 * L * 1e6);
        EXPECT_NEAR(coil.lengthMm, coil.turns * 1.27, 1e-9);
    }
    // About one turn, 1 mm long on a 25.4 mm diameter, is far too short for Wheeler's formula; the
    // next coil has some 44 turns over 56 mm.
    EXPECT_FALSE(windAirCoil(0.05e-6, 25.4, 1).inWheelerRange);
    EXPECT_TRUE(windAirCoil(5e-6, 12.7, 1.27).inWheelerRange);
}

} // namespace
} // namespace vorb::rf
