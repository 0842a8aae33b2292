// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A float's magnitude rounded to a number of decimals, ties away from zero,
// with integer arithmetic: the whole 24-bit mantissa times a power of ten in
// 128 bits, then shifted by the binary exponent with the bits shifted out
// deciding the rounding. It is exact, as the long decimal expansion of the
// float is; it only gives up where the rounded number needs more than 127
// bits, which the caller then takes from the expansion.
#include "base/FloatBits.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vorb {

__extension__ typedef unsigned __int128 Uint128;

// The decimal digits of a whole number, most significant first; they end
// at the end of the array.
struct DecimalDigits {
    static constexpr int kMax = 39; // 2^127 has 39 digits
    // Only [first, kMax) is ever written or read; left uninitialised, as
    // clearing it costs more than writing the digits.
    std::array<char, kMax> digits;
    int first = kMax;

    const char* begin() const { return digits.data() + first; }
    const char* end() const { return digits.data() + kMax; }
    int size() const { return kMax - first; }
};

// "00" to "99", for two digits from one division.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

inline DecimalDigits decimalDigitsOf(Uint128 n) {
    DecimalDigits out;
    // Written from the last digit back, two at a time; at least `atLeast`
    // digits.
    auto put = [&out](std::uint64_t part, int atLeast) {
        const int stop = out.first - atLeast;
        auto putPair = [&out](std::uint64_t pair) {
            out.first -= 2;
            out.digits[static_cast<std::size_t>(out.first)] = kDigitPairs[2 * pair];
            out.digits[static_cast<std::size_t>(out.first) + 1] = kDigitPairs[2 * pair + 1];
        };
        for (; part >= 100; part /= 100)
            putPair(part % 100);
        if (part >= 10) {
            putPair(part);
        } else {
            out.digits[static_cast<std::size_t>(--out.first)] = static_cast<char>('0' + part);
        }
        while (out.first > stop)
            out.digits[static_cast<std::size_t>(--out.first)] = '0';
    };
    // Below 2^64 in 64-bit steps; above, nineteen low digits split off first.
    constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000u;
    if (n >> 64 != 0) {
        put(static_cast<std::uint64_t>(n % kChunk), 19);
        n /= kChunk;
        if (n >> 64 != 0) {
            put(static_cast<std::uint64_t>(n % kChunk), 19);
            n /= kChunk;
        }
    }
    put(static_cast<std::uint64_t>(n), 1);
    while (out.size() > 1 && out.digits[static_cast<std::size_t>(out.first)] == '0')
        ++out.first;
    return out;
}

inline constexpr std::array<Uint128, 25> kPowersOfTen = [] {
    std::array<Uint128, 25> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// round(|value| * 10^decimals), ties away from zero, for a finite value and
// 0 <= decimals <= 24; nothing when the result needs more than 127 bits.
inline std::optional<Uint128> roundedScaledMagnitude(float value, int decimals) {
    // |value| = mantissa * 2^binaryExponent with a whole mantissa of at most
    // 24 bits, read from the float's fields.
    const std::uint32_t bits = floatBits(value);
    const int field = static_cast<int>(bits >> 23 & 0xFF);
    std::uint32_t mantissa = bits & 0x7FFFFF;
    if (field != 0) mantissa |= 0x800000; // the hidden leading bit
    const int binaryExponent = (field == 0 ? 1 : field) - 127 - 23;
    if (mantissa == 0) return Uint128{0};
    // The fields the screen shows: 2^24 * 10^12 < 2^64, so a right shift of
    // up to 63 bits is all in 64 bits, at a fraction of the cost.
    if (decimals <= 12 && binaryExponent < 0 && binaryExponent >= -63) {
        const std::uint64_t scaled =
            mantissa * static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
        const int shift = -binaryExponent;
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        const std::uint64_t dropped = scaled & ((std::uint64_t{1} << shift) - 1);
        return Uint128{(scaled >> shift) + (dropped >= half ? 1u : 0u)};
    }
    const Uint128 scaled = mantissa * kPowersOfTen[static_cast<std::size_t>(decimals)];
    // scaled < 2^24 * 10^24 < 2^104
    if (binaryExponent >= 0) {
        if ((scaled >> (127 - binaryExponent)) != 0) return std::nullopt;
        return scaled << binaryExponent;
    }
    const int shift = -binaryExponent;
    if (shift > 104) return Uint128{0}; // below half a unit of the last place
    const Uint128 kept = scaled >> shift;
    const Uint128 half = Uint128{1} << (shift - 1);
    const Uint128 dropped = scaled & ((Uint128{1} << shift) - 1);
    return kept + (dropped >= half ? 1 : 0);
}

} // namespace vorb
