// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The bits of a float, for the code that reads its sign, exponent and
// mantissa fields. std::bit_cast would do, but not every standard library
// the program is built with has it.
#include <cstdint>
#include <cstring>

namespace vorb {

inline std::uint32_t floatBits(float value) {
    static_assert(sizeof(std::uint32_t) == sizeof(float));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace vorb
