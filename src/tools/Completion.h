// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Shell completion for bash, zsh and fish, written from the commands' own
// option tables: every option with its help, the choices an option's type
// names ("fixed|constant", "E6|E12|..."), the networks' parts for the
// options that name them, files where a file is asked for, and the
// subcommands.
#include "rf/Topology.h"
#include "tools/Feature.h"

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

inline constexpr const char* kCompletionOption = "--completion";
inline constexpr const char* kCompletionShells = "bash|zsh|fish";

// The script for the shell ("bash", "zsh" or "fish"), nothing for another.
std::optional<std::string> completionScript(const std::string& shell, const std::string& program,
                                            const std::vector<CompletedCommand>& commands,
                                            const std::vector<const rf::Topology*>& networks);

// --completion SHELL in the command's table and help. The command takes it
// only as its first and only option (runCommand sees to that); given among
// others it is refused.
std::unique_ptr<Feature> completionOption();

} // namespace vorb::tools
