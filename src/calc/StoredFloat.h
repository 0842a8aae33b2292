// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Arithmetic on stored quantities. Every quantity the calculation keeps is a
// float; a formula is worked out in long double from the stored operands, in
// the order written, and rounded once, when its result is stored. Ext is the
// long double of such a formula. Its operators take a float only beside an
// Ext, so a formula whose every bracket opens with Ext{...} or sq(...) stays
// in long double throughout; store() takes nothing but an Ext.
//
// Faults the formulas do not guard against throw RuntimeFailure: a zero
// divisor, a result beyond the float range, an invalid operation.
#include "base/RuntimeFailure.h"

#include <cmath>
#include <limits>

namespace vorb {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the formulas are worked out with a 64-bit mantissa");

struct Ext {
    long double v;
};

inline Ext operator+(Ext a, Ext b) {
    return Ext{a.v + b.v};
}
inline Ext operator-(Ext a, Ext b) {
    return Ext{a.v - b.v};
}
inline Ext operator*(Ext a, Ext b) {
    return Ext{a.v * b.v};
}
inline Ext operator/(Ext a, Ext b) {
    if (b.v == 0) throw RuntimeFailure(kDivisionByZero);
    return Ext{a.v / b.v};
}

// A stored float or a small constant on either side of an Ext.
inline Ext operator+(Ext a, float b) {
    return a + Ext{b};
}
inline Ext operator-(Ext a, float b) {
    return a - Ext{b};
}
inline Ext operator*(Ext a, float b) {
    return a * Ext{b};
}
inline Ext operator/(Ext a, float b) {
    return a / Ext{b};
}
inline Ext operator+(float a, Ext b) {
    return Ext{a} + b;
}
inline Ext operator-(float a, Ext b) {
    return Ext{a} - b;
}
inline Ext operator*(float a, Ext b) {
    return Ext{a} * b;
}
inline Ext operator/(float a, Ext b) {
    return Ext{a} / b;
}

inline Ext sq(Ext x) {
    return x * x;
}
inline Ext sq(float x) {
    return sq(Ext{x});
}

inline Ext sqrtChecked(Ext x) {
    if (x.v < 0) throw RuntimeFailure(kIllegalFunctionCall);
    return Ext{std::sqrt(x.v)};
}

inline Ext lnChecked(Ext x) {
    if (x.v <= 0) throw RuntimeFailure(kIllegalFunctionCall);
    return Ext{std::log(x.v)};
}

// Rounds to the nearest float. Anything from the midpoint between the largest
// float and 2^128 upwards would round to infinity, so it is an overflow; the
// test comes before the conversion, which would be undefined out of range.
[[nodiscard]] inline float store(Ext x) {
    constexpr long double kOverflowFrom = 0x1p128L - 0x1p103L;
    if (std::isnan(x.v)) throw RuntimeFailure(kIllegalFunctionCall);
    if (std::fabs(x.v) >= kOverflowFrom) throw RuntimeFailure(kOverflow);
    return static_cast<float>(x.v);
}

} // namespace vorb
