// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Runs of vorb-design in a directory of the test's: in this process through
// tools::runCommand, which shows everything but what only a process has (its
// user, its real standard streams), or as the program of this build.
#include "support/Process.h"
#include "tools/Command.h"

#include <filesystem>
#include <gtest/gtest.h>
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

// A command line the command refuses, and what standard error says after
// "vorb-design: " (its start).
struct Refused {
    std::vector<std::string> args;
    std::string message;
};

inline void PrintTo(const Refused& r, std::ostream* os) {
    for (const std::string& a : r.args)
        *os << a << ' ';
}

// Exit status 2, nothing on standard output, and one line on standard error.
inline ::testing::AssertionResult refusedSaying(const ProcessResult& r,
                                                const std::string& message) {
    if (r.exitStatus != 2)
        return ::testing::AssertionFailure() << "exit status " << r.exitStatus << ": " << r.errors;
    if (!r.output.empty()) return ::testing::AssertionFailure() << "printed " << r.output;
    if (r.errors.rfind("vorb-design: " + message, 0) != 0 ||
        r.errors.find('\n') + 1 != r.errors.size())
        return ::testing::AssertionFailure() << "said " << r.errors;
    return ::testing::AssertionSuccess();
}

// The JSON document the run writes to standard output with --json -.
inline nlohmann::json designJson(std::vector<std::string> args, const std::filesystem::path& dir) {
    args.insert(args.end(), {"--json", "-"});
    const ProcessResult r = runDesignHere(args, dir);
    if (r.exitStatus != 0) throw std::runtime_error("vorb-design failed: " + r.errors);
    return nlohmann::json::parse(r.output);
}

} // namespace vorb::test
