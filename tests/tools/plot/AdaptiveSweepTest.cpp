// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/AdaptiveSweep.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::plot {
namespace {

// A reflection that goes once round a circle of radius r as f goes from 1
// to 2, the response flat.
CurveSampler circle(double r) {
    return [r](double f) {
        return std::vector<CurveSample>{{std::polar(r, 2 * std::numbers::pi * (f - 1)), 0, 0}};
    };
}

double largestTurn(const std::vector<double>& f, const CurveSampler& sample,
                   double shortestPixels) {
    double largest = 0;
    for (std::size_t i = 1; i + 1 < f.size(); ++i) {
        auto a = sample(f[i - 1])[0].gamma * 175.0, b = sample(f[i])[0].gamma * 175.0,
             c = sample(f[i + 1])[0].gamma * 175.0;
        largest = std::max(largest, turnDeg(a, b, c, shortestPixels));
    }
    return largest;
}

TEST(AdaptiveSweep, ALoopGetsPointsUntilItTurnsGentlyAndKeepsTheGivenOnes) {
    for (double r : {0.9, 0.3, 0.05}) {
        SCOPED_TRACE(r);
        const std::vector<double> given{1, 1.25, 1.5, 1.75, 2};
        const auto f = refinedFrequencies(given, true, circle(r));
        EXPECT_TRUE(std::is_sorted(f.begin(), f.end()));
        for (double g : given)
            EXPECT_NE(std::find(f.begin(), f.end(), g), f.end());
        EXPECT_LE(largestTurn(f, circle(r), 0.5), 4.0);
        // About 360 / 4 segments round, not many more.
        if (r > 0.1) {
            EXPECT_LT(f.size(), 400u);
        }
    }
}

TEST(AdaptiveSweep, AStraightCurveAndATinyOneGetNothing) {
    const std::vector<double> given{1, 10, 100, 1000};
    auto line = [](double f) {
        return std::vector<CurveSample>{{{std::log10(f) / 4, 0}, -std::log10(f), 3}};
    };
    EXPECT_EQ(refinedFrequencies(given, false, line), given);
    // A loop smaller than a pixel cannot be seen to be a polygon.
    EXPECT_EQ(refinedFrequencies({1, 1.25, 1.5, 1.75, 2}, true, circle(0.001)).size(), 5u);
}

TEST(AdaptiveSweep, ASharpPeakOfTheResponseIsRefinedToo) {
    // G with a peak 1e-4 wide at 100, which the log grid straddles.
    auto peak = [](double f) {
        double x = (f - 100) / 0.01;
        return std::vector<CurveSample>{{{0, 0}, -10 * std::log10(1 + x * x), 0}};
    };
    std::vector<double> given;
    for (int i = 0; i <= 40; ++i)
        given.push_back(10.3 * std::pow(100.0, i / 40.0));
    const auto f = refinedFrequencies(given, false, peak);
    EXPECT_GT(f.size(), given.size() + 20);
    double nearest = 1e9;
    for (double v : f)
        nearest = std::min(nearest, std::abs(v - 100));
    EXPECT_LT(nearest, 0.003);
}

} // namespace
} // namespace vorb::plot
