// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/AmateurBands.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace vorb::rf {
namespace {

TEST(AmateurBands, NamesRangesAndTheDefault) {
    const Band b40 = parseBand("40m");
    EXPECT_EQ(b40.name, "40m");
    EXPECT_DOUBLE_EQ(b40.low_Hz, 7.0e6);
    EXPECT_DOUBLE_EQ(b40.high_Hz, 7.3e6);
    // The design frequency is the geometric mean of the edges, about 7.148 MHz here, and not the
    // midpoint of 7.15 MHz.
    EXPECT_NEAR(b40.design_Hz(), std::sqrt(7.0e6 * 7.3e6), 1e-6);
    const Band range = parseBand("3.5-4.0");
    EXPECT_EQ(range.name, "3.5-4.0");
    EXPECT_DOUBLE_EQ(range.low_Hz, 3.5e6);
    EXPECT_DOUBLE_EQ(range.high_Hz, 4.0e6);

    // The default list ends at 10m, while the full table goes on to 6m.
    const std::vector<Band> hf = defaultHfBands();
    ASSERT_EQ(hf.size(), 10u);
    EXPECT_EQ(hf.front().name, "160m");
    EXPECT_EQ(hf.back().name, "10m");
    EXPECT_EQ(amateurBands().back().name, std::string("6m"));
    for (const BandEdges& e : amateurBands())
        EXPECT_LT(e.low_MHz, e.high_MHz) << e.name;

    // Commas and spaces both separate bands, and names and ranges in MHz can be mixed in one list.
    const std::vector<Band> listed = parseBands("160m, 20m 1.8-2");
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1].name, "20m");
    EXPECT_DOUBLE_EQ(listed[2].high_Hz, 2e6);
}

TEST(AmateurBands, RefusesWhatIsNoBand) {
    for (const char* text : {"11m", "40", "4.0-3.5", "0-3", "3.5-", "-3.5-4", "3.5-4x", ""}) {
        try {
            parseBand(text);
            ADD_FAILURE() << "took '" << text << "'";
        } catch (const std::invalid_argument& e) {
            // The message has to quote the refused text. An empty text is found in any message, so
            // for it the throw is what counts.
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(parseBands(" , "), std::invalid_argument);
}

TEST(AmateurBands, FortyMetresForAHarmonicFilter) {
    const auto band = findBand("40M");
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->name, "40m");
    // The cutoff is 1.1 times the upper edge, 1.1 * 7.3 = 8.03 MHz. Harmonics count from the lower
    // edge and h[0] is the second, so h[3] is 5 * 7 = 35 MHz.
    EXPECT_NEAR(bandCutoff(*band), 8.03e6, 1e-3);
    const auto h = bandHarmonics(*band);
    EXPECT_DOUBLE_EQ(h[0], 14e6);
    EXPECT_DOUBLE_EQ(h[3], 35e6);
    const CutoffWindow w = bandCutoffWindow(*band);
    EXPECT_NEAR(w.fcMin, 8.03e6, 1e-3);
    // The highest cutoff stays a factor of 1.1 below the second harmonic: 14 / 1.1, about 12.73
    // MHz.
    EXPECT_NEAR(w.fcMax, 14e6 / 1.1, 1e-3);
}

TEST(AmateurBands, EveryBandLeavesRoomForItsCutoff) {
    for (const BandEdges& e : amateurBands()) {
        const std::optional<Band> band = findBand(e.name);
        ASSERT_TRUE(band) << e.name;
        const CutoffWindow w = bandCutoffWindow(*band);
        EXPECT_LT(w.fcMin, w.fcMax) << e.name;
    }
    // Unlike parseBand, findBand knows no ranges; and a trailing space is enough to miss a name,
    // though its case is not.
    for (const char* name : {"", "40", "41m", "40m ", "2m", "3.5-4.0"})
        EXPECT_FALSE(findBand(name)) << name;
}

} // namespace
} // namespace vorb::rf
