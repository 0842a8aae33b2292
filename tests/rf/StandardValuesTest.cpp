// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/StandardValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace vorb::rf {
namespace {

// Checks the tables of standard E-series values and the functions that number, snap to and bracket
// them. A value is addressed by its place, a whole number of steps counted from 1.0 that runs on
// through the decades and goes negative below 1. standardValue turns a place into a value, and
// floorPlace and nearestPlace must turn it back. The case table kCases drives the checks that have
// to hold for each series listed.
struct SeriesCase {
    ESeries series;
    int steps;
    int firstValue; // 10 or 100
    // The steps where the published value is not 10^(i/n) rounded.
    std::map<int, int> published;
};

// Keys are steps, counted from 0. In E12, step 5 works out as 10 * 10^(5/12) = 26.1, which rounds
// to 26, but the published value is 27.
const std::vector<SeriesCase> kCases{
    {ESeries::E6, 6, 10, {{3, 33}, {4, 47}}},
    {ESeries::E12, 12, 10, {{5, 27}, {6, 33}, {7, 39}, {8, 47}, {11, 82}}},
    {ESeries::E24,
     24,
     10,
     {{10, 27}, {11, 30}, {12, 33}, {13, 36}, {14, 39}, {15, 43}, {16, 47}, {22, 82}}},
    {ESeries::E48, 48, 100, {}},
    {ESeries::E96, 96, 100, {}},
    {ESeries::E192, 192, 100, {{185, 920}}},
};

TEST(StandardValues, EveryEntryIsTheRoundedPowerOfTenOrItsPublishedException) {
    for (const SeriesCase& c : kCases) {
        const auto m = seriesMantissas(c.series);
        ASSERT_EQ(static_cast<int>(m.size()), c.steps) << seriesName(c.series);
        ASSERT_EQ(stepsPerDecade(c.series), c.steps);
        for (int i = 0; i < c.steps; ++i) {
            const auto exception = c.published.find(i);
            const int expected = exception != c.published.end()
                                     ? exception->second
                                     : static_cast<int>(std::lround(
                                           c.firstValue * std::pow(10.0, double(i) / c.steps)));
            EXPECT_EQ(m[i], expected) << seriesName(c.series) << " step " << i;
        }
    }
}

TEST(StandardValues, EachSeriesIsEveryOtherValueOfTheNextFinerOne) {
    // E24 to E48 is left out because the rule breaks there: E24 has two-digit values and E48
    // three-digit ones. Within a pair, E12 step 5 and E24 step 10 are both 27.
    const std::vector<std::pair<ESeries, ESeries>> pairs{{ESeries::E6, ESeries::E12},
                                                         {ESeries::E12, ESeries::E24},
                                                         {ESeries::E48, ESeries::E96},
                                                         {ESeries::E96, ESeries::E192}};
    for (const auto& [coarse, fine] : pairs) {
        const auto c = seriesMantissas(coarse);
        const auto f = seriesMantissas(fine);
        for (std::size_t i = 0; i < c.size(); ++i)
            EXPECT_EQ(c[i], f[2 * i]) << seriesName(coarse) << " step " << i;
    }
}

TEST(StandardValues, SeriesNames) {
    for (const SeriesCase& c : kCases) {
        EXPECT_EQ(parseSeries(seriesName(c.series)), c.series);
    }
    EXPECT_EQ(parseSeries("e96"), ESeries::E96);
    // The whole text has to match: "E19" and "E1920" would slip past a test of prefixes against
    // E192, and "E24 " has a trailing space.
    for (const char* bad : {"", "E", "E7", "E1920", "E19", "R10", "E24 ", "24"})
        EXPECT_FALSE(parseSeries(bad).has_value()) << bad;
}

// A place is decade times steps plus step. For E12, -12 * 11 + 8 is step 8 (47) in decade -11, so
// 4.7e-11, and -1 is the last step of the decade below 1, 0.82. Comparison is exact, so the result
// has to be the very double the literal gives.
TEST(StandardValues, PlacesRunAcrossDecades) {
    EXPECT_EQ(standardValue(ESeries::E12, 0), 1.0);
    EXPECT_EQ(standardValue(ESeries::E12, 12), 10.0);
    EXPECT_EQ(standardValue(ESeries::E12, -1), 0.82);
    EXPECT_EQ(standardValue(ESeries::E12, -12 * 11 + 8), 4.7e-11); // 47 pF
    EXPECT_EQ(standardValue(ESeries::E192, -192 * 7 + 185), 9.2e-7);
    EXPECT_EQ(standardValue(ESeries::E24, 24 * 3 + 10), 2700.0);
}

// Ideals sit close to either side of a midpoint, so rounding on a linear scale would fail: 5.14 is
// above the geometric 5.130 but below the arithmetic 5.15, and must go up to 5.6.
TEST(StandardValues, SnapsToTheNearestOnALogScale) {
    struct Case {
        ESeries series;
        double ideal;
        double snapped;
    };
    // Geometric midpoints: sqrt(2.2*2.7)=2.437, sqrt(2.2*3.3)=2.694, sqrt(8.2*10)=9.055 (across a
    // decade), sqrt(4.7*5.6)=5.130 where the arithmetic one would be 5.15.
    const std::vector<Case> cases{
        {ESeries::E12, 2.43e-12, 2.2e-12},    {ESeries::E12, 2.44e-12, 2.7e-12},
        {ESeries::E6, 2.69e-12, 2.2e-12},     {ESeries::E6, 2.70e-12, 3.3e-12},
        {ESeries::E12, 9.05e-9, 8.2e-9},      {ESeries::E12, 9.06e-9, 1.0e-8},
        {ESeries::E12, 5.14e-6, 5.6e-6},      {ESeries::E12, 5.12e-6, 4.7e-6},
        {ESeries::E24, 227.36e-12, 220e-12},  {ESeries::E96, 227.36e-12, 226e-12},
        {ESeries::E192, 227.36e-12, 226e-12}, {ESeries::E192, 9.2e-7, 9.2e-7},
        {ESeries::E24, 0.99e-9, 1.0e-9},      {ESeries::E24, 1.04e-9, 1.0e-9},
        {ESeries::E24, 1.05e-9, 1.1e-9},      {ESeries::E12, 150.0, 150.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapToSeries(c.series, c.ideal), c.snapped)
            << seriesName(c.series) << " " << c.ideal;
}

TEST(StandardValues, EveryPrintedValueSnapsToItselfInEveryDecade) {
    for (const SeriesCase& c : kCases) {
        // Covers 1e-15 up to just below 1000. A logarithm that comes out a hair low would put a
        // printed value one place down, which the floorPlace check catches.
        for (long k = -15 * c.steps; k < 3 * c.steps; ++k) {
            const double v = standardValue(c.series, k);
            ASSERT_EQ(floorPlace(c.series, v), k) << seriesName(c.series) << " " << v;
            ASSERT_EQ(nearestPlace(c.series, v), k) << seriesName(c.series) << " " << v;
            ASSERT_LT(v, standardValue(c.series, k + 1));
        }
    }
}

TEST(StandardValues, NeighboursStraddleTheIdealValue) {
    EXPECT_EQ(neighbourValues(ESeries::E12, 9.0e-9, 2),
              (std::vector<double>{6.8e-9, 8.2e-9, 1.0e-8, 1.2e-8}));
    // An ideal that is itself a standard value is kept between its neighbours, so two a side gives
    // five values rather than four.
    EXPECT_EQ(neighbourValues(ESeries::E12, 1.0e-8, 2),
              (std::vector<double>{6.8e-9, 8.2e-9, 1.0e-8, 1.2e-8, 1.5e-8}));
    EXPECT_EQ(neighbourValues(ESeries::E6, 3.0e-12, 1), (std::vector<double>{2.2e-12, 3.3e-12}));
}

} // namespace
} // namespace vorb::rf
