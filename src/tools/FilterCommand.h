// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// vorb-design filter: a harmonic lowpass ladder synthesised from its
// response, with every analysis the pair has.
#include "base/PosixFileOperations.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vorb::tools {

inline constexpr const char* kFilterSubcommand = "filter";

// The filter's options as its parser holds them, for what lists them.
std::unique_ptr<CLI::App> filterCommandLine();

// The arguments as the program got them: its name, "filter", the options.
int runFilterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     FileOperations& files = posixFileOperations());

} // namespace vorb::tools
