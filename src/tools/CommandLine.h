// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What the command's options share: the two kinds of refusal, the number
// readers that name the option in every message, and the text helpers of the
// report and the files.
#include "tools/UnitValue.h"

#include <stdexcept>
#include <string>

namespace vorb::tools {

// A bad option or input value: exit status 2.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& option, const std::string& why)
        : std::runtime_error(option + ": " + why) {}
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// A file that cannot be written or read as an output needs: exit status 1.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitUsage = 2;

// The whole text as a finite number in the unit, plain or with an SI prefix
// and the unit's symbol (tools/UnitValue.h), else UsageError naming the option.
double parseNumber(const std::string& option, const std::string& text,
                   const AskedUnit& unit = kUnitless);
// The whole text as a whole number (an SI prefix allowed: 10k), else
// UsageError naming the option.
int parseCount(const std::string& option, const std::string& text);
// A percentage from 0 up to (not including) 100, as a fraction; what names
// the quantity in the message ("a tolerance").
double parsePercent(const std::string& option, const std::string& text, const char* what);
// A number that must lie above 0 and fit the program's single precision.
float parsePositiveInput(const std::string& option, const std::string& text, const AskedUnit& unit);

// The shortest text that reads back as the same double.
std::string shortest(double value);
void appendShortest(std::string& out, double value);
// A stored single-precision input as the decimal that reads back as it.
double decimalOf(float value);

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...);

} // namespace vorb::tools
