// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The portable conversions (the web page's) against the standard library's,
// which the native build uses: the same text for every value, the same
// reading of every text.
#include "base/DecimalText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorb {
namespace {

// With neither format nor precision given, to_chars picks the shortest text that reads back as the
// same value. It writes no terminating null, so r.ptr marks where the string ends.
template <typename T> std::string standardText(T value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// The same call on the portable side, so the two strings can be compared directly. A failed
// conversion is reported here, but the text is still returned.
template <typename T> std::string portableText(T value) {
    char buffer[64];
    const auto r = portable::toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

TEST(DecimalTextTest, ShortestTextIsTheStandardLibrarys) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1,
                                  1e22,
                                  1e21,
                                  123456.0,
                                  1e-7,
                                  1.5e-7,
                                  100.0,
                                  14.2,
                                  7.1e6,
                                  2.5e-12,
                                  1e300,
                                  5e-324,
                                  1.7976931348623157e308,
                                  1234567890123.0,
                                  0.001,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // The fixed seed gives the same values on every run, so a mismatch can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern, and values of the sizes a design has.
        const double any = std::bit_cast<double>(random());
        // A random pattern can be a NaN or an infinity; both are dropped here, and the infinities
        // are in the list above.
        if (std::isfinite(any)) values.push_back(any);
        // A whole number below a million, divided by a power of two up to 2^39 and then by about
        // 1000: 500000 with i = 3 gives 62.5.
        values.push_back(std::ldexp(static_cast<double>(random() % 1000000), -(i % 40)) * 1e-3);
        values.push_back(std::round(std::exp(static_cast<double>(i % 60) - 30) * 1e6) / 1e3);
    }
    for (double v : values) {
        // Comparing text rather than values also tells -0 from 0. The first mismatch ends the
        // test, with the value shown exactly in hex.
        ASSERT_EQ(portableText(v), standardText(v)) << std::hexfloat << v;
        const float f = static_cast<float>(v);
        if (std::isfinite(f)) {
            // A float has its own shortest text: 0.1f is "0.1", though the same value held as a
            // double needs "0.10000000149011612".
            ASSERT_EQ(portableText(f), standardText(f)) << std::hexfloat << f;
        }
    }
}

TEST(DecimalTextTest, ReadingIsTheStandardLibrarys) {
    const std::vector<std::string> texts = {
        "1",   "-2.5",  "+1",       " 1",  "1e5",       "1e",  "1e+",  "1e-3x",  ".5",   "5.",
        ".",   "-",     "",         "inf", "-Infinity", "nan", "nanx", "nan(1)", "0x10", "1.5M",
        "2k5", "1e400", "00012.50", "1E2", "7.1e6Hz",   "e5",  "-.e1", "12.34.5"};
    // The format decides how far a text is read: "1e5" is 100000 in general, but fixed stops
    // before the "e" and gives 1, while scientific refuses a plain "1".
    const std::chars_format formats[] = {std::chars_format::general, std::chars_format::fixed,
                                         std::chars_format::scientific};
    for (const std::string& t : texts) {
        for (std::chars_format format : formats) {
            double standard = -7, mine = -7;
            const auto s = std::from_chars(t.data(), t.data() + t.size(), standard, format);
            const auto m = portable::fromChars(t.data(), t.data() + t.size(), mine, format);
            EXPECT_EQ(m.ec, s.ec) << '"' << t << '"';
            // The stopping place must agree on failures too; for "1.5M" in general format it is
            // offset 3.
            EXPECT_EQ(m.ptr - t.data(), s.ptr - t.data()) << '"' << t << '"';
            // A NaN never equals itself, so for "nan" only the error code and the stopping place
            // are compared.
            if (s.ec == std::errc() && !std::isnan(standard)) {
                EXPECT_EQ(mine, standard) << t;
            }
        }
    }
}

} // namespace
} // namespace vorb
