// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The number reader of the saved-inputs record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorb {

// Converts one field byte by byte as it is read, in fixed space: sign,
// digits with an optional point, an optional E or D exponent. The first byte
// that does not fit ends the number; the rest of the field is ignored. Tabs
// and line feeds join the digits on both sides.
class NumberScanner {
public:
    void feed(unsigned char c);

    // The nearest float (0 for a field without digits), or nothing when the
    // value lies beyond the float range.
    std::optional<float> value() const;

private:
    // Every float and every midpoint between two neighbouring floats has at
    // most 113 significant digits. Keeping more than that, plus one digit
    // standing for any nonzero digits dropped behind them, rounds exactly as
    // the full digit string would, however long the field is.
    static constexpr std::size_t keptDigits = 128;

    enum class State {
        start,
        afterSign,
        integer,
        fraction,
        exponentStart,
        exponentSign,
        exponent,
        done
    };

    static State afterMantissa(unsigned char c);
    void addDigit(unsigned char c, bool inFraction);
    void addExponentDigit(unsigned char c);

    State state_ = State::start;
    bool negative_ = false;
    // The magnitude is 0.d1d2d3... times 10^(pointPosition_ + exponent).
    std::array<char, keptDigits> digits_{};
    std::size_t count_ = 0;
    bool inexact_ = false;
    std::int64_t pointPosition_ = 0;
    bool exponentNegative_ = false;
    std::int64_t exponent_ = 0;
};

} // namespace vorb
