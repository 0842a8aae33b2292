// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Runs of the vorb-design program of this build in a directory of the test's.
#include "support/Process.h"

#include <filesystem>
#include <nlohmann/json.hpp>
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

// The JSON document the run writes to standard output with --json -.
inline nlohmann::json designJson(std::vector<std::string> args, const std::filesystem::path& dir) {
    args.insert(args.end(), {"--json", "-"});
    const ProcessResult r = runDesign(args, dir);
    if (r.exitStatus != 0) throw std::runtime_error("vorb-design failed: " + r.errors);
    return nlohmann::json::parse(r.output);
}

} // namespace vorb::test
