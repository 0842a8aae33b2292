// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The web page's reader of a command's arguments, over the same declared
// options as the command line, for the page's module, which leaves the
// command-line parser out. It takes what the page sends: --name=VALUE and
// --name VALUE for an option with a value, --flag and -q for a flag. Anything
// else is refused in the words the command line uses for the same arguments,
// checked in the same order: a missing value at once; then, option by option,
// one given twice; then every word not expected; then an empty value.
// It is stricter in two ways the page never meets: a flag given a value
// (--zoom=1) is refused, and an option that may be repeated takes one value
// each time it is given.
#include "tools/OptionDeclarations.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorb::tools {

// Reads `args` (after the command's name) into the declarations. Returns
// why they are refused (the text after "<command>: "), or nothing.
std::optional<std::string> readPageArguments(OptionDeclarations& options,
                                             const std::vector<std::string>& args);

// The same as the command reads its arguments (its name first): nothing when
// it should run, else exit status kExitBadInput with the refusal said on
// `err` in one line, "<name>: <why>", as the command line says it.
std::optional<int> readPageCommandLine(const std::string& name, OptionDeclarations& options,
                                       const std::vector<std::string>& args, std::ostream& err);

} // namespace vorb::tools
