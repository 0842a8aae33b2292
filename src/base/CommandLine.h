// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The command line every program shares: --help and --version print and end
// the program, and anything refused is one line on standard error, with the
// option probably meant and a pointer to --help, and exit status
// kExitBadInput.
#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorb {

// Gives the parser of a program (made as CLI::App{description, name})
// -h, --help and --version, the version being "<name> <version>".
void addStandardFlags(CLI::App& app);

// Parses the arguments (the program's name first). Returns the status to
// exit with at once: kExitSuccess after --help or --version (printed on
// `out`), kExitBadInput after a refusal (said on `err`). Nothing when the
// program should run. `pointToHelp` adds "(see <name> --help)" to a refusal;
// vorb-design, whose refusals scripts read, leaves it out.
std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err, bool pointToHelp = true);
std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv);

} // namespace vorb
