// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A command's declared options on the command line: the parser (CLI11) with
// the standard flags and every declaration in the order it was made, so the
// help, the refusals and the completion scripts come from the one table.
#include "tools/OptionDeclarations.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorb::tools {

class DeclaredCommandLine : public CLI::App {
public:
    // The declarations are filled in when the arguments are read.
    DeclaredCommandLine(const std::string& name, const std::string& description,
                        OptionDeclarations& options);

    // Parses the arguments (the command's name first) and sets how often
    // each declared option was given. Returns the status to exit with at
    // once, or nothing when the command should run (base/CommandLine.h).
    std::optional<int> read(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

private:
    OptionDeclarations& options_;
    std::vector<const CLI::Option*> parsed_; // one for each declaration
};

} // namespace vorb::tools
