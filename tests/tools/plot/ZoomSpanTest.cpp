// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/ZoomSpan.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace vorb::plot {
namespace {

constexpr double kFo = 10e6, kStep = 1e3;

// A peak of RL at fo falling in straight lines: dB per MHz below and above.
struct Peak {
    double atFo, fallBelow, fallAbove;
};

CurveSampler peaks(std::vector<Peak> ps) {
    return [ps](double f) {
        std::vector<CurveSample> s;
        for (const Peak& p : ps) {
            const double dMHz = (f - kFo) / 1e6;
            s.push_back({{}, 0, p.atFo - (dMHz < 0 ? -p.fallBelow : p.fallAbove) * dMHz});
        }
        return s;
    };
}

std::vector<double> grid() {
    std::vector<double> f;
    for (double x = 5e6; x <= 15e6 + 1; x += kStep)
        f.push_back(x);
    return f;
}

TEST(ZoomSpan, ThePeaksDownToTheirLevelsAndAQuarterMoreEachSide) {
    struct Case {
        std::vector<Peak> peaks;
        double low, high; // MHz, worked out by hand
    };
    const Case cases[] = {
        // Down to 10 dB: 1 MHz either side, widened by 0.5 MHz.
        {{{30, 20, 20}}, 8.5, 11.5},
        // Less than 13 dB at fo: down to 8 dB, 0.15 MHz either side.
        {{{11, 20, 20}}, 9.775, 10.225},
        // Steeper below: 0.5 MHz down, 1 MHz up, widened by 0.375 MHz.
        {{{30, 40, 20}}, 9.125, 11.375},
        // The wider of two peaks holds the span.
        {{{30, 20, 20}, {60, 100, 100}}, 8.5, 11.5},
        // No peak (under 6 dB at fo): fo ± 10 %.
        {{{4, 20, 20}}, 9, 11},
        // Beyond the sweep: the sweep's ends.
        {{{30, 2, 2}}, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        const FrequencySpan s = zoomSpan(grid(), kFo, peaks(c.peaks));
        // The edge found between the samples, widened with the rest.
        EXPECT_NEAR(s.low / 1e6, c.low, 1e-6);
        EXPECT_NEAR(s.high / 1e6, c.high, 1e-6);
    }
}

TEST(ZoomSpan, ItsFrequenciesSpanItWithTheMarksWithinIt) {
    const FrequencySpan span{9e6, 11e6};
    const std::vector<double> f =
        zoomFrequencies(span, {8e6, 10.123e6, 12e6}, peaks({{30, 20, 20}}));
    EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
    EXPECT_EQ(f.front(), span.low);
    EXPECT_EQ(f.back(), span.high);
    EXPECT_NE(std::find(f.begin(), f.end(), 10.123e6), f.end());
    EXPECT_EQ(
        std::count_if(f.begin(), f.end(), [&](double x) { return x < span.low || x > span.high; }),
        0);
    // The corner at fo is refined: the even points are 20 kHz apart.
    const auto near =
        std::count_if(f.begin(), f.end(), [](double x) { return std::abs(x - kFo) < 5e3; });
    EXPECT_GT(near, 2);
}

} // namespace
} // namespace vorb::plot
