// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The SVG writer's coordinates are worked out without printf; the C
// library's "%.3f", trimmed, is what they must read.
#include "tools/plot/SvgWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace vorb::plot {
namespace {

std::string printed(double value) {
    std::array<char, 400> text{};
    std::snprintf(text.data(), text.size(), "%.3f", value);
    std::string s = text.data();
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

TEST(SvgNumber, ReadsAsTheLibrarysThreeDecimals) {
    // Exact ties (ties go to the even thousandth), the nearest doubles either
    // side of a tie and of a whole number, tiny values of either sign, and
    // the edge where the library takes over.
    const double tie = 0.0625, whole = 2.0;
    const double cases[] = {0.0,
                            -0.0,
                            1.0625,
                            -1.0625,
                            0.0625,
                            1.0375,
                            2.5e-4,
                            -2.5e-4,
                            std::nextafter(tie, 0.0),
                            std::nextafter(tie, 1.0),
                            std::nextafter(whole, 0.0),
                            std::nextafter(whole, 3.0),
                            1e-300,
                            -1e-300,
                            -4.9e-4,
                            -5e-4,
                            0.1,
                            0.0005,
                            123.4565,
                            -123.4565,
                            999999999999.9995,
                            1e12,
                            -1e12,
                            1e15 + 0.3,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double v : cases)
        EXPECT_EQ(svgNumber(v), printed(v)) << "for " << v;
}

TEST(SvgNumber, ReadsAsTheLibrarysOverManyMagnitudes) {
    // Random values from a thousandth to ten thousand, and values near
    // every tie of three decimals: k/1000 + 1/2000 a few units in the last
    // place away.
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> exponent(-4, 4), unit(0, 1);
    for (int i = 0; i < 100000; ++i) {
        const double v = std::pow(10, exponent(random)) * (unit(random) < 0.5 ? -1 : 1);
        ASSERT_EQ(svgNumber(v), printed(v)) << "for " << v;
    }
    for (int k = -3000; k < 3000; ++k) {
        double v = (k + 0.5) / 1000;
        for (int ulps = 0; ulps < 3; ++ulps)
            v = std::nextafter(v, 0.0);
        for (int step = 0; step < 6; ++step, v = std::nextafter(v, 1e9))
            ASSERT_EQ(svgNumber(v), printed(v)) << "for " << v;
    }
}

} // namespace
} // namespace vorb::plot
