// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Shell completion for bash, zsh and fish, written from the commands' own
// option tables: every option with its help, the choices an option's type
// names ("fixed|constant", "E6|E12|..."), the networks' parts for the
// options that name them, files where a file is asked for, and the
// subcommands.
#include "rf/Topology.h"
#include "tools/Features.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorb::tools {

struct CompletedCommand {
    std::string name; // the subcommand's, empty for the command itself
    const CLI::App* app;
};

// The script for the shell ("bash", "zsh" or "fish"), nothing for another.
std::optional<std::string> completionScript(const std::string& shell, const std::string& program,
                                            const std::vector<CompletedCommand>& commands,
                                            const std::vector<const rf::Topology*>& networks);

} // namespace vorb::tools
