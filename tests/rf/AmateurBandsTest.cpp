// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/AmateurBands.h"

#include <gtest/gtest.h>

namespace vorb::rf {
namespace {

TEST(AmateurBands, FortyMetres) {
    const auto band = findBand("40M");
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->name, "40m");
    EXPECT_DOUBLE_EQ(band->lower, 7.0e6);
    EXPECT_DOUBLE_EQ(band->upper, 7.3e6);
    EXPECT_NEAR(bandCutoff(*band), 8.03e6, 1e-3);
    const auto h = bandHarmonics(*band);
    EXPECT_DOUBLE_EQ(h[0], 14e6);
    EXPECT_DOUBLE_EQ(h[3], 35e6);
    const CutoffWindow w = bandCutoffWindow(*band);
    EXPECT_NEAR(w.fcMin, 8.03e6, 1e-3);
    EXPECT_NEAR(w.fcMax, 14e6 / 1.1, 1e-3);
}

TEST(AmateurBands, EveryBandLeavesRoomForItsCutoff) {
    EXPECT_EQ(amateurBands().size(), 11u);
    for (const AmateurBand& band : amateurBands()) {
        EXPECT_LT(band.lower, band.upper) << band.name;
        const CutoffWindow w = bandCutoffWindow(band);
        EXPECT_LT(w.fcMin, w.fcMax) << band.name;
        EXPECT_EQ(findBand(band.name)->lower, band.lower);
    }
    for (const char* name : {"", "40", "41m", "40m ", "2m"})
        EXPECT_FALSE(findBand(name)) << name;
}

} // namespace
} // namespace vorb::rf
