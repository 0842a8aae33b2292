// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Every finite float has a finite decimal expansion (at most 39 digits before
// the point, 149 after), so the number texts can round the true value once
// instead of rounding a binary approximation a second time.
#include <string>

namespace vorb {

// A non-negative number held exactly: digits times 10^exponent. The digits
// have no leading or trailing zeros; zero is "0" with exponent 0.
struct ExactDecimal {
    std::string digits;
    int exponent = 0;
};

// The exact decimal value of |value|; value is finite.
ExactDecimal exactDecimal(float value);

// The number rounded to D decimals, ties away from zero, as the digits of the
// rounded number times 10^D ("0" when it rounds to zero).
std::string roundToDecimals(const ExactDecimal& x, int D);

// A nonzero number rounded to S significant digits (trailing zeros kept),
// ties away from zero, and the power of ten of the first of them.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};
SignificantDigits roundToSignificant(const ExactDecimal& x, int S);

} // namespace vorb
