// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/Axes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vorb::plot {
namespace {

// Checks the arithmetic behind the plot's axes: where ticks fall, which of them are labelled or
// major, how values map to positions, how numbers are written and how a range is widened. The tick
// tests strip the ticks down to their values with this helper and compare them with lists written
// out by hand. Each compares the lengths first, because the loops after it index both lists
// together.
std::vector<double> values(const std::vector<Tick>& ticks, bool labelledOnly = false) {
    std::vector<double> v;
    for (const Tick& t : ticks) {
        if (!labelledOnly || t.labelled) v.push_back(t.value);
    }
    return v;
}

TEST(LogTicks, DecadesWithOneTwoFiveSteps) {
    struct Case {
        double low, high;
        std::vector<double> ticks, labelled;
    };
    const Case cases[] = {
        // Two decades, every tick named.
        {10, 1000, {10, 20, 50, 100, 200, 500, 1000}, {10, 20, 50, 100, 200, 500, 1000}},
        // Ends off the steps: only the steps inside.
        {1.42, 142, {2, 5, 10, 20, 50, 100}, {2, 5, 10, 20, 50, 100}},
        // Six decades: the 2 and 5 stay unnamed.
        {0.001,
         1000,
         {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500,
          1000},
         {0.001, 0.01, 0.1, 1, 10, 100, 1000}},
        // Under a decade: every mantissa.
        {60, 150, {60, 70, 80, 90, 100}, {60, 70, 80, 90, 100}},
        // Narrower still: plain linear steps.
        {95, 105, {96, 98, 100, 102, 104}, {96, 98, 100, 102, 104}},
    };
    for (const Case& c : cases) {
        auto ticks = logTicks(c.low, c.high);
        auto got = values(ticks);
        ASSERT_EQ(got.size(), c.ticks.size()) << c.low << ":" << c.high;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The tolerance scales with the tick, since one list can run from 0.001 to 1000.
            EXPECT_NEAR(got[i], c.ticks[i], c.ticks[i] * 1e-9) << c.low << ":" << c.high;
        }
        // Only the number of labelled ticks is compared here, not which ones they are.
        EXPECT_EQ(values(ticks, true).size(), c.labelled.size()) << c.low << ":" << c.high;
    }
}

TEST(LogTicks, OnlyDecadesAreMajor) {
    for (const Tick& t : logTicks(3, 3000)) {
        // The small addition guards against log10 landing just under a whole number: 2.9999999999
        // for 1000 would floor to 2 and give a mantissa of 10 in place of 1.
        double mantissa = t.value / std::pow(10.0, std::floor(std::log10(t.value) + 1e-9));
        EXPECT_EQ(t.major, std::abs(mantissa - 1) < 1e-9) << t.value;
    }
}

// The step is the finest round one that keeps within the tick limit: -100 to 0 in tens would take
// 11 ticks, over the limit of 8, so it goes in twenties with 6. Ends off the step get no tick, as
// -0.3 shows.
TEST(LinearTicks, NiceStepsCoveringTheRange) {
    struct Case {
        double low, high;
        int most;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        {-60, 0, 8, {-60, -50, -40, -30, -20, -10, 0}}, {0, 60, 8, {0, 10, 20, 30, 40, 50, 60}},
        {-100, 0, 8, {-100, -80, -60, -40, -20, 0}},    {-0.3, 0.7, 6, {-0.2, 0, 0.2, 0.4, 0.6}},
        {0, 1000, 8, {0, 200, 400, 600, 800, 1000}},
    };
    for (const Case& c : cases) {
        auto got = values(linearTicks(c.low, c.high, c.most));
        ASSERT_EQ(got.size(), c.ticks.size()) << c.low << ":" << c.high;
        // An absolute tolerance, because some ticks are 0 and a relative one would shrink to
        // nothing there.
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.ticks[i], 1e-9);
    }
}

// 100 is halfway between 10 and 1000 on a log axis, so it falls at 80 + 660 / 2 = 410. The second
// scale runs from 440 to 160 because y grows downwards in the picture, and -30 lands midway at
// 300.
TEST(Scale, LogAxisGivesEveryDecadeTheSameLength) {
    Scale f(10, 1000, 80, 740, true);
    EXPECT_DOUBLE_EQ(f(10), 80);
    EXPECT_DOUBLE_EQ(f(1000), 740);
    EXPECT_NEAR(f(100), 410, 1e-9);
    EXPECT_NEAR(f(20) - f(10), f(200) - f(100), 1e-9);
    Scale up(-60, 0, 440, 160, false);
    EXPECT_DOUBLE_EQ(up(0), 160);
    EXPECT_DOUBLE_EQ(up(-30), 300);
}

// Four significant digits are kept, so 33.3333 becomes 33.33 and 12000 goes over to an exponent.
// Rounding residue such as 1e-15 has to read as a plain 0. The minus is U+2212, not a hyphen.
TEST(TickLabel, ShortNumbersWithATrueMinus) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {-20, "\u221220"}, {0.5, "0.5"},     {1000, "1000"},
        {33.3333, "33.33"}, {1e-15, "0"},      {0.002, "0.002"}, {12000, "1.2e+04"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(tickLabel(value), text) << value;
}

// The low end goes down to a multiple of the step and the high end up to one, while an end already
// on a multiple stays put.
TEST(RoundedRange, WidensToTheStep) {
    EXPECT_DOUBLE_EQ(roundedRange(-54.3, -0.1, 10).low, -60);
    EXPECT_DOUBLE_EQ(roundedRange(-54.3, -0.1, 10).high, 0);
    EXPECT_DOUBLE_EQ(roundedRange(-60, 0, 10).low, -60);
}

} // namespace
} // namespace vorb::plot
