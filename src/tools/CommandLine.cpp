// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/CommandLine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <system_error>

namespace vorb::tools {

// Converts between option text and numbers without regard to the locale, and formats printf-style
// messages. The readers accept a text only if all of it is used, and throw a UsageError naming the
// option otherwise. The percent and single-precision readers build on the plain number reader, so
// they inherit its refusal of infinities and NaN.
double parseNumber(const std::string& option, const std::string& text) {
    double value = 0;
    // std::from_chars does not accept a leading plus, so one is stepped over here.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec == std::errc::invalid_argument || ptr != end)
        throw UsageError(option, "'" + text + "' is not a number");
    // std::from_chars also reads "inf" and "nan" without an error, hence the test for a finite
    // value.
    if (ec == std::errc::result_out_of_range || !std::isfinite(value))
        throw UsageError(option, "'" + text + "' is out of range");
    return value;
}

// Signs and ranges are left to the caller: "-3" is returned as -3, while "2.5" stops at the point
// and is refused.
int parseCount(const std::string& option, const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec == std::errc::invalid_argument || ptr != end)
        throw UsageError(option, "'" + text + "' is not a whole number");
    if (ec == std::errc::result_out_of_range)
        throw UsageError(option, "'" + text + "' is out of range");
    return value;
}

// Returns a fraction, from 0 up to but not including 1: "5" gives 0.05.
double parsePercent(const std::string& option, const std::string& text, const char* what) {
    const double percent = parseNumber(option, text);
    if (percent < 0) throw UsageError(option, std::string(what) + " must not be below 0 %");
    if (percent >= 100) throw UsageError(option, std::string(what) + " must be below 100 %");
    return percent / 100;
}

float parsePositiveInput(const std::string& option, const std::string& text, const char* unit) {
    const double value = parseNumber(option, text);
    if (!(value > 0)) throw UsageError(option, "must be above 0 " + std::string(unit));
    // Compared as a double before the cast, since converting a value outside float's range is
    // undefined.
    if (value > std::numeric_limits<float>::max())
        throw UsageError(option, "'" + text + "' is beyond the single-precision range");
    const auto stored = static_cast<float>(value);
    // A positive double can still round to zero as a float, as 1e-50 does.
    if (stored == 0) throw UsageError(option, "'" + text + "' is too small to hold");
    return stored;
}

std::string shortest(double value) {
    std::string out;
    appendShortest(out, value);
    return out;
}

void appendShortest(std::string& out, double value) {
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room.
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// Goes through the shortest decimal that reads back as the same float: 7.1f gives 7.1, where a
// plain cast would give about 7.0999999.
double decimalOf(float value) {
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double out = 0;
    std::from_chars(buffer.data(), result.ptr, out);
    return out;
}

std::string format(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    // The measuring pass uses up its argument list, so it gets a copy and the original is kept for
    // the writing pass.
    std::va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

} // namespace vorb::tools
