// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// vorb-design tank: the arguments after the program's name start with
// "tank"; the exit status as the command's.
#include "base/FileOperations.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vorb::tools {

// The tank's options as its parser holds them, for what lists them.
std::unique_ptr<CLI::App> tankCommandLine();

int runTankCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   FileOperations& files);

} // namespace vorb::tools
