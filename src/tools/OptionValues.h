// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What the command's options share: the two kinds of refusal and the number
// readers that name the option in every message.
#include "base/ExitStatus.h"
#include "tools/UnitValue.h"

#include <stdexcept>
#include <string>

namespace vorb::tools {

// A bad option or input value: exit status kExitBadInput.
class UsageError : public BadInput {
public:
    UsageError(const std::string& option, const std::string& why) : BadInput(option + ": " + why) {}
    explicit UsageError(const std::string& message) : BadInput(message) {}
};

// A file that cannot be written or read as an output needs: exit status
// kExitFailure.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

} // namespace vorb::tools
