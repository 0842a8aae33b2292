// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "core/NumberText.h"

#include "base/ExactDecimal.h"
#include "base/RuntimeFailure.h"

#include <cmath>
#include <cstdlib>

namespace vorb {
namespace {

// Seven significant digits without their trailing zeros, as digits times
// 10^exponent.
ExactDecimal sevenDigits(float magnitude) {
    const SignificantDigits rounded = roundToSignificant(exactDecimal(magnitude), 7);
    // The rounded exponent belongs to the first of seven digits, so the last one stands six places
    // lower: 2.5 is 2500000 times 10^-6, trimmed to 25 times 10^-1.
    ExactDecimal d{rounded.digits, rounded.exponent - 6};
    while (d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

std::string layOut(const ExactDecimal& d) {
    const auto& digits = d.digits;
    const int n = static_cast<int>(digits.size());
    const int e = d.exponent;
    const int integerDigits = n + e;
    // Both limits count: 0.01234567 has an exponent of -8 and is written 1.234567E-02, while 0.05
    // stays fixed.
    if (std::abs(e) <= 7 && integerDigits <= 7) {
        if (integerDigits <= 0) {
            std::string text(1, '.');
            // No zero is written before the point: 5 times 10^-2 gives ".05".
            text.append(static_cast<std::size_t>(-e - n), '0');
            return text.append(digits);
        }
        if (e >= 0) return digits + std::string(static_cast<std::size_t>(e), '0');
        const auto split = static_cast<std::size_t>(integerDigits);
        return digits.substr(0, split) + "." + digits.substr(split);
    }
    std::string text(1, digits[0]);
    if (n > 1) text.append(1, '.').append(digits, 1);
    // The power of the first digit: 15 times 10^9 gives 1.5E+10.
    const int power = e + n - 1;
    const std::string powerDigits = std::to_string(std::abs(power));
    text += power < 0 ? "E-" : "E+";
    if (powerDigits.size() < 2) text += '0';
    return text + powerDigits;
}

} // namespace

std::string numberText(float value) {
    if (!std::isfinite(value)) throw RuntimeFailure(kOverflow);
    // Also covers negative zero, and keeps the zero-trimming loop from running out of digits.
    if (value == 0.0f) return "0";
    std::string text = value < 0.0f ? "-" : "";
    return text.append(layOut(sevenDigits(value)));
}

} // namespace vorb
