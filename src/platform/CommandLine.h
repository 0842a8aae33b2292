// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The command line every program of the window and the driver shares:
// --help and --version print and end the program, and anything refused is
// one line on standard error with exit status 2.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace vorb {

inline constexpr int kStatusBadCommandLine = 2;

// Gives the parser of a program (made as CLI::App{description, name})
// -h, --help and --version, the version being "<name> <version>".
void addStandardFlags(CLI::App& app);

// Parses the arguments. Returns the status to exit with at once: 0 after
// --help or --version (printed on standard output), kStatusBadCommandLine
// after a refusal. Nothing when the program should run.
std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv);

} // namespace vorb
