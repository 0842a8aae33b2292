// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Runs of a real program of this build as a child process, optionally as an
// unprivileged user, with its standard streams caught.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorb::test {

// Who a child process runs as. A test that runs as root, for which permission
// bits mean nothing, uses `unprivileged` to run the child as uid and gid 65534;
// a test that does not run as root runs the child as itself either way.
enum class RunAs { self, unprivileged };

struct ProcessResult {
    int exitStatus = -1; // the exit status, or 128 + the signal that ended it
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs a program with the arguments in workDir, `input` as its standard input.
ProcessResult runProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, std::string_view input = {},
                         RunAs runAs = RunAs::self);

} // namespace vorb::test
