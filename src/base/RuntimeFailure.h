// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The program's one kind of run-time failure. Device calls throw it on bad
// arguments, the checked float arithmetic on a division by zero, an overflow
// or an invalid operation, the saved-inputs code on a file error (as a
// FileFailure). The start-up catches it and takes the recovery path; only a
// failed save is caught sooner, by the exit key, which says why and goes on,
// and by the window program, which says why on closing.
#include <stdexcept>
#include <string>

namespace vorb {

class RuntimeFailure : public std::runtime_error {
public:
    explicit RuntimeFailure(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kOverflow = "Overflow";
inline constexpr const char* kDivisionByZero = "Division by zero";

} // namespace vorb
