// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The exit statuses every program documents, and the one way a program ends
// on a failure it did not handle sooner: one line on standard error and the
// status that fits the failure.
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorb {

inline constexpr int kExitSuccess = 0;
// A file could not be written, or the program failed in a way it does not
// handle itself.
inline constexpr int kExitFailure = 1;
// A bad command line or a bad input value; nothing was written.
inline constexpr int kExitBadInput = 2;
// The headless driver's program stopped reading the keyboard.
inline constexpr int kExitStalled = 3;

// Input the program refuses: ends it with kExitBadInput. The message says
// what was refused and why.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// For a program's one top-level catch (...): prints "<program>: <what went
// wrong>" as one line on `err` and returns the status to exit with —
// kExitBadInput for BadInput, kExitFailure for anything else.
int reportFailure(std::string_view program, std::ostream& err) noexcept;

// What each program does first: a write beyond the file-size limit (ulimit
// -f) then fails with "File too large", which the program reports and
// cleans up after, instead of killing it with SIGXFSZ.
void ignoreFileSizeSignal() noexcept;

} // namespace vorb
