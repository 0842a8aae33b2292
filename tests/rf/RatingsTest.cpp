// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Ratings.h"

#include <gtest/gtest.h>

namespace vorb::rf {
namespace {

TEST(Ratings, TheLeastUsualRatingThatStandsHalfAgainTheStress) {
    struct Case {
        double stress, capacitor_V, inductor_A;
    };
    const Case cases[] = {
        {0, 50, 0.1},        // nothing at all still buys the least rating
        {20, 50, 50},        // 30 needed
        {33.4, 100, 100},    // 50.1 needed: the next one up
        {400, 630, 1000},    // 600
        {420, 630, 1000},    // 630 exactly stands it
        {420.1, 1000, 1000}, // 630.15 no longer does
        {1e4, 15000, 20000}, // 15000 exactly
        {4e4, 1e5, 1e5},     // beyond the list: 1-2-5 steps
        {0.3, 50, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stress);
        EXPECT_DOUBLE_EQ(capacitorVoltageRating(c.stress), c.capacitor_V);
        EXPECT_DOUBLE_EQ(inductorCurrentRating(c.stress), c.inductor_A);
    }
}

} // namespace
} // namespace vorb::rf
