// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/OptionValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vorb::tools {

// Turns option text into numbers and throws UsageError, naming the option, for what it cannot
// accept. parseNumber and parseCount both read through readUnitValue; parsePercent and
// parsePositiveInput put their own limits on what parseNumber returns.
double parseNumber(const std::string& option, const std::string& text, const AskedUnit& unit) {
    const UnitValue read = readUnitValue(text, unit);
    if (read.value) return *read.value;
    if (read.fault == UnitValueFault::outOfRange)
        throw UsageError(option, "'" + text + "' is out of range");
    if (unit.name.empty()) throw UsageError(option, "'" + text + "' is not a number");
    // A unit with a name must have at least one symbol, since the first is read without a check.
    const std::string symbol(unit.symbols[0]);
    throw UsageError(option, "'" + text + "' is not a number of " + std::string(unit.name) +
                                 " (plain, or with an SI prefix and, optionally, " + symbol + ")");
}

int parseCount(const std::string& option, const std::string& text) {
    const UnitValue read = readUnitValue(text, kUnitless);
    // The test is on the value after its prefix, so 1.5k passes as 1500 while 1.5 is refused.
    if (!read.value || *read.value != std::floor(*read.value))
        throw UsageError(option, "'" + text + "' is not a whole number");
    // This comes before the cast because converting a double outside int's range is undefined.
    if (std::fabs(*read.value) > std::numeric_limits<int>::max())
        throw UsageError(option, "'" + text + "' is out of range");
    return static_cast<int>(*read.value);
}

double parsePercent(const std::string& option, const std::string& text, const char* what) {
    const double percent = parseNumber(option, text, kPercent);
    if (percent < 0) throw UsageError(option, std::string(what) + " must not be below 0 %");
    if (percent >= 100) throw UsageError(option, std::string(what) + " must be below 100 %");
    // An input of 5 gives 0.05.
    return percent / 100;
}

float parsePositiveInput(const std::string& option, const std::string& text,
                         const AskedUnit& unit) {
    const double value = parseNumber(option, text, unit);
    if (!(value > 0)) throw UsageError(option, "must be above 0 " + std::string(unit.name));
    if (value > std::numeric_limits<float>::max())
        throw UsageError(option, "'" + text + "' is beyond the single-precision range");
    const auto stored = static_cast<float>(value);
    // A tiny positive double such as 1e-50 becomes 0 as a float, which would break the rule that
    // the result lies above 0.
    if (stored == 0) throw UsageError(option, "'" + text + "' is too small to hold");
    return stored;
}

} // namespace vorb::tools
