// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The vorb-design command as a function: the arguments (program name
// first), standard output and standard error; returns the exit status.
#include <ostream>
#include <string>
#include <vector>

namespace vorb::tools {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace vorb::tools
