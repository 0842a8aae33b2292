// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/NumberScanner.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vorb {
namespace {

// Larger exponents than this are out of range (or zero) all the same; the cap
// only keeps the arithmetic from overflowing on absurdly long digit runs.
constexpr std::int64_t exponentCap = 1'000'000'000'000'000;

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isSign(unsigned char c) {
    return c == '+' || c == '-';
}
bool isExponentMark(unsigned char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

} // namespace

void NumberScanner::feed(unsigned char c) {
    if (c == '\t' || c == '\n') return; // joins the digits on both sides
    switch (state_) {
    case State::start:
        if (isSign(c)) {
            negative_ = c == '-';
            state_ = State::afterSign;
            return;
        }
        [[fallthrough]];
    case State::afterSign:
        if (isDigit(c)) {
            addDigit(c, false);
            state_ = State::integer;
        } else {
            state_ = c == '.' ? State::fraction : State::done;
        }
        return;
    case State::integer:
        if (isDigit(c))
            addDigit(c, false);
        else
            state_ = c == '.' ? State::fraction : afterMantissa(c);
        return;
    case State::fraction:
        if (isDigit(c))
            addDigit(c, true);
        else
            state_ = afterMantissa(c);
        return;
    case State::exponentStart:
        if (isSign(c)) {
            exponentNegative_ = c == '-';
            state_ = State::exponentSign;
            return;
        }
        [[fallthrough]];
    case State::exponentSign:
    case State::exponent:
        if (isDigit(c)) {
            addExponentDigit(c);
            state_ = State::exponent;
        } else {
            state_ = State::done;
        }
        return;
    case State::done:
        return;
    }
}

std::optional<float> NumberScanner::value() const {
    if (count_ == 0) return 0.0f;
    const std::int64_t scale = pointPosition_ + (exponentNegative_ ? -exponent_ : exponent_);
    // The magnitude lies in [10^(scale - 1), 10^scale).
    if (scale > 39) return std::nullopt; // at least 1E+39
    if (scale < -46) return 0.0f;        // below half the least subnormal float
    std::string text(digits_.data(), count_);
    if (inexact_) text += '1';
    // An integer with an exponent: no decimal point, so no locale matters.
    const auto digitCount = static_cast<std::int64_t>(text.size());
    text += 'e' + std::to_string(scale - digitCount);
    const float magnitude = std::strtof(text.c_str(), nullptr);
    if (std::isinf(magnitude)) return std::nullopt;
    if (magnitude == 0.0f) return 0.0f; // an underflow keeps no sign
    return negative_ ? -magnitude : magnitude;
}

NumberScanner::State NumberScanner::afterMantissa(unsigned char c) {
    return isExponentMark(c) ? State::exponentStart : State::done;
}

void NumberScanner::addDigit(unsigned char c, bool inFraction) {
    if (count_ == 0 && c == '0') {
        if (inFraction) --pointPosition_;
        return;
    }
    if (!inFraction) ++pointPosition_;
    if (count_ < keptDigits)
        digits_[count_++] = static_cast<char>(c);
    else if (c != '0')
        inexact_ = true;
}

void NumberScanner::addExponentDigit(unsigned char c) {
    if (exponent_ < exponentCap) exponent_ = exponent_ * 10 + (c - '0');
}

} // namespace vorb
