// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/ExactDecimal.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

namespace vorb {
namespace {

float fromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Expansions checked against an exact rational conversion; the sign is
// dropped, and the digits carry no zeros at either end.
TEST(ExactDecimalTest, ExpandsFloatsExactly) {
    const struct {
        float value;
        const char* digits;
        int exponent;
    } cases[] = {
        {0.0f, "0", 0},
        {-0.0f, "0", 0},
        {100.0f, "1", 2},
        {-0.5f, "5", -1},
        {0.1f, "100000001490116119384765625", -27},
        {1.5e-5f, "14999999621068127453327178955078125", -39},
        {fromBits(0x7F7F'FFFF), "34028234663852885981170418348451692544", 1}, // largest
        {fromBits(0x0000'0001),                                               // least subnormal
         "1401298464324817070923729583289916131280261941876515771757068283889791082685860601486638"
         "18836212158203125",
         -149},
        {fromBits(0x007F'FFFF), // largest subnormal
         "1175494210692441075487029444849287348827052428745893333857174530571588870475618904265502"
         "351336181163787841796875",
         -149},
    };
    for (const auto& c : cases) {
        const ExactDecimal d = exactDecimal(c.value);
        EXPECT_EQ(d.digits, c.digits) << std::hexfloat << c.value;
        EXPECT_EQ(d.exponent, c.exponent) << std::hexfloat << c.value;
    }
}

// Ties go away from zero on the exact value, and a carry can add a digit.
TEST(ExactDecimalTest, RoundsTheExactValue) {
    EXPECT_EQ(roundToDecimals(exactDecimal(2.5f), 0), "3");
    EXPECT_EQ(roundToDecimals(exactDecimal(0.05f), 1), "1");    // stored just above 0.05
    EXPECT_EQ(roundToDecimals(exactDecimal(99.95f), 1), "999"); // stored just below
    EXPECT_EQ(roundToDecimals(exactDecimal(9.96f), 1), "100");
    EXPECT_EQ(roundToDecimals(exactDecimal(1e-30f), 3), "0");
    EXPECT_EQ(roundToDecimals(exactDecimal(0.0f), 2), "0");
    EXPECT_EQ(roundToDecimals(exactDecimal(1500.0f), 2), "150000");

    const SignificantDigits up = roundToSignificant(exactDecimal(999.96f), 4);
    EXPECT_EQ(up.digits, "1000");
    EXPECT_EQ(up.exponent, 3);
    const SignificantDigits padded = roundToSignificant(exactDecimal(0.5f), 3);
    EXPECT_EQ(padded.digits, "500");
    EXPECT_EQ(padded.exponent, -1);
    const SignificantDigits tiny = roundToSignificant(exactDecimal(fromBits(1)), 2);
    EXPECT_EQ(tiny.digits, "14");
    EXPECT_EQ(tiny.exponent, -45);
}

} // namespace
} // namespace vorb
