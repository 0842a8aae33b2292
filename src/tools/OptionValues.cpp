// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/OptionValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vorb::tools {

double parseNumber(const std::string& option, const std::string& text) {
    double value = 0;
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec == std::errc::invalid_argument || ptr != end)
        throw UsageError(option, "'" + text + "' is not a number");
    if (ec == std::errc::result_out_of_range || !std::isfinite(value))
        throw UsageError(option, "'" + text + "' is out of range");
    return value;
}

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

double parsePercent(const std::string& option, const std::string& text, const char* what) {
    const double percent = parseNumber(option, text);
    if (percent < 0) throw UsageError(option, std::string(what) + " must not be below 0 %");
    if (percent >= 100) throw UsageError(option, std::string(what) + " must be below 100 %");
    return percent / 100;
}

float parsePositiveInput(const std::string& option, const std::string& text, const char* unit) {
    const double value = parseNumber(option, text);
    if (!(value > 0)) throw UsageError(option, "must be above 0 " + std::string(unit));
    if (value > std::numeric_limits<float>::max())
        throw UsageError(option, "'" + text + "' is beyond the single-precision range");
    const auto stored = static_cast<float>(value);
    if (stored == 0) throw UsageError(option, "'" + text + "' is too small to hold");
    return stored;
}

} // namespace vorb::tools
