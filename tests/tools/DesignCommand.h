// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Runs of vorb-design in a directory of the test's: in this process through
// tools::runCommand, which shows everything but what only a process has (its
// user, its real standard streams), or as the program of this build.
#include "support/Process.h"
#include "tools/Command.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace vorb::test {

inline std::filesystem::path designProgram() {
    return VORB_DESIGN_EXE;
}

inline ProcessResult runDesign(const std::vector<std::string>& args,
                               const std::filesystem::path& dir, RunAs runAs = RunAs::self) {
    return runProcess(designProgram(), args, dir, {}, runAs);
}

// The command with the arguments, in `dir` as the working directory for the
// length of the run.
inline ProcessResult runDesignHere(const std::vector<std::string>& args,
                                   const std::filesystem::path& dir) {
    struct WorkingDirectory {
        explicit WorkingDirectory(const std::filesystem::path& dir)
            : before(std::filesystem::current_path()) {
            std::filesystem::current_path(dir);
        }
        ~WorkingDirectory() { std::filesystem::current_path(before); }
        std::filesystem::path before;
    } in(dir);
    std::vector<std::string> command{"vorb-design"};
    command.insert(command.end(), args.begin(), args.end());
    std::ostringstream out, err;
    ProcessResult r;
    r.exitStatus = tools::runCommand(command, out, err);
    r.output = out.str();
    r.errors = err.str();
    return r;
}

// The JSON document the run writes to standard output with --json -.
inline nlohmann::json designJson(std::vector<std::string> args, const std::filesystem::path& dir) {
    args.insert(args.end(), {"--json", "-"});
    const ProcessResult r = runDesignHere(args, dir);
    if (r.exitStatus != 0) throw std::runtime_error("vorb-design failed: " + r.errors);
    return nlohmann::json::parse(r.output);
}

} // namespace vorb::test
