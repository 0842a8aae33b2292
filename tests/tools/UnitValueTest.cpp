// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Values written with SI prefixes and unit symbols, against the plain
// decimal each stands for, read by the C++ library: the same double, not
// merely a close one.
#include "tools/UnitValue.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>

namespace vorb::tools {
namespace {

// Checks readUnitValue() against tables of good and bad spellings. A good one must give the very
// double that std::from_chars reads from the equivalent plain decimal, which this helper supplies,
// and a bad one must give no value and the right fault. The faults are kept apart: notANumber for
// text that cannot be read, outOfRange for a number a double cannot hold or that is not finite.
double plain(const std::string& decimal) {
    double v = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
    return v;
}

struct Spelling {
    const char* text;
    const AskedUnit* unit;
    const char* same; // the plain number in the asked unit
};

class UnitSpelling : public ::testing::TestWithParam<Spelling> {};

// The comparison is exact on purpose. Scaling a value already rounded to a double can round it a
// second time and miss by one bit, which a tolerance would hide.
TEST_P(UnitSpelling, ReadsAsThePlainNumber) {
    const UnitValue v = readUnitValue(GetParam().text, *GetParam().unit);
    ASSERT_TRUE(v.value) << GetParam().text;
    EXPECT_EQ(*v.value, plain(GetParam().same)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, UnitSpelling,
    ::testing::Values(
        Spelling{"7.1", &kMegahertz, "7.1"}, Spelling{"7.1M", &kMegahertz, "7.1"},
        Spelling{"7100k", &kMegahertz, "7.1"}, Spelling{"7.1MHz", &kMegahertz, "7.1"},
        Spelling{"7.1 MHz", &kMegahertz, "7.1"}, Spelling{"7100000Hz", &kMegahertz, "7.1"},
        Spelling{"7M1", &kMegahertz, "7.1"}, Spelling{"1.8e3k", &kMegahertz, "1.8"},
        Spelling{"455kHz", &kMegahertz, "0.455"}, Spelling{"2.4G", &kMegahertz, "2400"},
        Spelling{"2k5", &kOhms, "2500"}, Spelling{"2.5k", &kOhms, "2500"},
        Spelling{"2.5kohm", &kOhms, "2500"}, Spelling{"2k5\u03a9", &kOhms, "2500"},
        Spelling{"1meg", &kOhms, "1e6"}, Spelling{"50ohm", &kOhms, "50"},
        Spelling{"1.5k", &kWatts, "1500"}, Spelling{"1.5kW", &kWatts, "1500"},
        Spelling{"500mW", &kWatts, "0.5"}, Spelling{"220p", &kPicofarads, "220"},
        Spelling{"220pF", &kPicofarads, "220"}, Spelling{"1n2", &kPicofarads, "1200"},
        Spelling{"0.5p", &kPicofarads, "0.5"}, Spelling{"10.2u", &kNanohenries, "10200"},
        Spelling{"10.2uH", &kNanohenries, "10200"}, Spelling{"10.2\u00b5H", &kNanohenries, "10200"},
        Spelling{"1.447u", &kNanohenries, "1447"}, Spelling{"5%", &kPercent, "5"},
        Spelling{"-3dB", &kDecibels, "-3"}, Spelling{"+2", &kUnitless, "2"},
        Spelling{"1k", &kUnitless, "1000"}));

class BadSpelling : public ::testing::TestWithParam<std::pair<const char*, const AskedUnit*>> {};

// value_or(0) only fills the failure message for a spelling that was wrongly accepted.
TEST_P(BadSpelling, IsNoValue) {
    const UnitValue v = readUnitValue(GetParam().first, *GetParam().second);
    EXPECT_FALSE(v.value) << GetParam().first << " read as " << v.value.value_or(0);
    EXPECT_EQ(v.fault, UnitValueFault::notANumber);
}

// Case matters, since "m" and "M" are different prefixes. A number may have a point or a prefix in
// its place but not both, so "2.5k5" fails, and two spaces fail where one passes. A symbol of
// another unit is refused, as is any symbol where the option has no unit.
INSTANTIATE_TEST_SUITE_P(
    Spellings, BadSpelling,
    ::testing::Values(std::pair{"", &kMegahertz}, std::pair{"M", &kMegahertz},
                      std::pair{"7.1Mhz", &kMegahertz}, std::pair{"7.1mhz", &kMegahertz},
                      std::pair{"7.1pF", &kMegahertz}, std::pair{"7.1MM", &kMegahertz},
                      std::pair{"2.5k5", &kOhms}, std::pair{"2k5k", &kOhms},
                      std::pair{"1e3k5", &kOhms}, std::pair{"k5", &kOhms},
                      std::pair{"2  k", &kOhms}, std::pair{"220pH", &kPicofarads},
                      std::pair{"1x", &kUnitless}, std::pair{"1kF", &kUnitless},
                      std::pair{"--1", &kUnitless}, std::pair{"1e", &kUnitless}));

// The limit applies to the scaled result: 1e305 fits a double, but 1e305T is 1e317 Hz, or 1e311
// MHz, and does not. At the other end 1e-330p is below the smallest double and is refused instead
// of becoming 0.
TEST(UnitValue, BeyondTheRangeIsSaidSo) {
    for (const char* text : {"1e400", "nan", "inf", "1e305T", "-1e306T", "1e-330p"}) {
        const UnitValue v = readUnitValue(text, kMegahertz);
        EXPECT_FALSE(v.value) << text;
        EXPECT_EQ(v.fault, UnitValueFault::outOfRange) << text;
    }
}

} // namespace
} // namespace vorb::tools
