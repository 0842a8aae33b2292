// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The integer rounding of number fields against a plain reference: the C
// library's exact printing of the float, rounded by hand, ties away from zero.
#include "base/RoundedDecimal.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace vorb {
namespace {

// round(|v| * 10^D) as digits, from all the digits of |v|.
std::string referenceDigits(float v, int D) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.160f", std::fabs(static_cast<double>(v)));
    const std::string text = buffer;
    const std::size_t point = text.find('.');
    std::string digits =
        text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(D));
    if (text[point + 1 + static_cast<std::size_t>(D)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

// The fast rounding where it answers; where it does not, the number must
// need more than 127 bits.
void expectSameAsReference(float v, int D) {
    const std::string want = referenceDigits(v, D);
    const std::optional<Uint128> got = roundedScaledMagnitude(v, D);
    if (!got) {
        EXPECT_GE(want.size(), 39u) << v << " D=" << D << " refused, reference " << want;
        return;
    }
    const DecimalDigits digits = decimalDigitsOf(*got);
    EXPECT_EQ(std::string(digits.begin(), digits.end()), want) << std::hexfloat << v << " D=" << D;
}

TEST(RoundedDecimalTest, TiesAndEdgesRoundLikeTheExactValue) {
    const float cases[] = {0.0f,     -0.0f,          0.5f,          1.5f,   2.5f,
                           0.125f,   0.375f,         0.05f,         99.95f, 999.96f,
                           1e-45f,   1.1754942e-38f, 3.4028235e38f, -20.5f, 0.0001f,
                           15900000, 1.2345f,        9.999999f,     1e20f,  1.8446744e19f};
    for (const float v : cases)
        for (int D = 0; D <= 24; ++D)
            expectSameAsReference(v, D);
    // Either side of where the rounding needs more than 64 bits: the widest
    // mantissas shifted by 58 to 66 bits, with 11 to 13 decimals.
    for (const float mantissa : {16777215.0f, 8388609.0f, 12582912.0f})
        for (int shift = 58; shift <= 66; ++shift)
            for (int D = 11; D <= 13; ++D)
                expectSameAsReference(std::ldexp(mantissa, -shift), D);
}

TEST(RoundedDecimalTest, AnyFloatAndAnyDecimalsAgreeWithTheReference) {
    std::mt19937 random(20261223);
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(v)) continue;
        expectSameAsReference(v, static_cast<int>(random() % 25));
    }
    // Values of the size the screen shows, where the rounding matters most.
    std::uniform_real_distribution<float> shown(-100000.0f, 100000.0f);
    for (int i = 0; i < 20000; ++i)
        expectSameAsReference(shown(random), static_cast<int>(random() % 4));
}

std::string textOf(Uint128 n) {
    const DecimalDigits digits = decimalDigitsOf(n);
    return {digits.begin(), digits.end()};
}

TEST(RoundedDecimalTest, DigitsOfWholeNumbersOfEverySize) {
    Uint128 n = 1;
    std::string want = "1";
    for (int i = 0; i < 38; ++i) {
        EXPECT_EQ(textOf(n), want);
        n *= 10;
        want += '0';
    }
    EXPECT_EQ(textOf(0), "0");
    // Every length, odd and even, and numbers across the 64-bit chunks.
    Uint128 nines = 9;
    for (int i = 1; i < 39; ++i) {
        EXPECT_EQ(textOf(nines), std::string(static_cast<std::size_t>(i), '9'));
        nines = nines * 10 + 9;
    }
    for (std::uint64_t k = 0; k < 20000; k += 7)
        EXPECT_EQ(textOf(k), std::to_string(k));
    const Uint128 chunk = 10'000'000'000'000'000'000u;
    EXPECT_EQ(textOf(chunk * 42 + 5), "420000000000000000005");
    EXPECT_EQ(textOf(chunk * chunk + chunk + 1), "100000000000000000010000000000000000001");
    const Uint128 top = ~Uint128{0} >> 1; // 2^127 - 1
    EXPECT_EQ(textOf(top), "170141183460469231731687303715884105727");
}

} // namespace
} // namespace vorb
