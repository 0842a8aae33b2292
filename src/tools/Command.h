// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The vorb-design command as a function: the arguments (program name
// first), standard output and standard error, and what its files are
// written through; returns the exit status.
#include "base/PosixFileOperations.h"
#include "rf/Topology.h"
#include "tools/Feature.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorb::tools {

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileOperations& files = posixFileOperations());
// The same with the networks to design and analyse, in the order the report
// and the files show them (the pair's lowpass pi and highpass T above).
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::vector<const rf::Topology*>& topologies,
               FileOperations& files = posixFileOperations());

// What the help shows of a command: its name and what it does.
struct CommandText {
    std::string name; // "vorb-design", "vorb-design filter"
    std::string description;
    std::string subcommand; // "filter": the word the arguments were given after; empty for none
};

// Every feature's options and -q, --quiet, declared in the order the help
// shows them.
struct FeatureOptions {
    explicit FeatureOptions(const Features& features);
    OptionDeclarations declared;
    bool quiet = false;
};

// Reads a command's arguments (its name first) into its declared options:
// vorb-design's command line, or in the page's module the page's own reader
// (tools/PageArguments.h). Returns the status to exit with at once (after
// --help, or a refusal said on `err`), or nothing when the command should run.
std::optional<int> readArguments(const CommandText& text, OptionDeclarations& options,
                                 const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err);

// A command made of these features and networks: parses the arguments
// (program name first), designs, writes the outputs and the report.
int runFeatures(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const CommandText& text, const Features& features, const Topologies& topologies,
                FileOperations& files);

} // namespace vorb::tools
