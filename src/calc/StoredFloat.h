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

#include <cfloat>
#include <cmath>
#include <limits>

namespace vorb {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the formulas are worked out with a 64-bit mantissa");

namespace extended {

#if LDBL_MANT_DIG == 64
// The x87's extended format: every operation rounds to 64 bits itself.
inline long double rounded(long double v) {
    return v;
}
inline long double ln(long double x) {
    return std::log(x);
}
#else
// A wider long double (the web build's 128-bit one, with a 113-bit
// mantissa) rounds each result again to the 64 bits of the x87's, whose
// exponent range it shares, so that a formula gives what it gives in the
// window: a difference in the last bits decides, for one, the sign of a
// gain that rounds to zero. (Rounding twice can differ from rounding once
// only when the wide result falls exactly halfway between two 64-bit
// values.)
inline long double rounded(long double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    int e = 0;
    const long double m = std::frexp(v, &e);
    return std::ldexp(std::rint(std::ldexp(m, 64)), e - 64);
}
// The natural logarithm to the wide format's precision, where its library
// gives no more than a double's (2 atanh((m-1)/(m+1)) for the mantissa m).
inline long double ln(long double x) {
    int e = 0;
    long double m = std::frexp(x, &e);
    if (m < 0.70710678118654752440084436210484903928L) {
        m *= 2;
        --e;
    }
    const long double s = (m - 1) / (m + 1), s2 = s * s;
    long double term = s, sum = 0;
    for (int k = 1; k < 200 && std::fabs(term) > 1e-40L; k += 2) {
        sum += term / k;
        term *= s2;
    }
    return 2 * sum + e * 0.693147180559945309417232121458176568L;
}
#endif

} // namespace extended

struct Ext {
    long double v;
};

inline Ext operator+(Ext a, Ext b) {
    return Ext{extended::rounded(a.v + b.v)};
}
inline Ext operator-(Ext a, Ext b) {
    return Ext{extended::rounded(a.v - b.v)};
}
inline Ext operator*(Ext a, Ext b) {
    return Ext{extended::rounded(a.v * b.v)};
}
inline Ext operator/(Ext a, Ext b) {
    if (b.v == 0) throw RuntimeFailure(kDivisionByZero);
    return Ext{extended::rounded(a.v / b.v)};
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
    return Ext{extended::rounded(std::sqrt(x.v))};
}

inline Ext lnChecked(Ext x) {
    if (x.v <= 0) throw RuntimeFailure(kIllegalFunctionCall);
    return Ext{extended::rounded(extended::ln(x.v))};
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
