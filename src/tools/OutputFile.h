// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Output files are replaced whole or not at all: each text goes to a new
// file beside its target and is synced; only when every one is staged are
// they renamed over their targets, so a file that cannot be written leaves
// nothing of the others either. A link is followed to its file; a device or
// a pipe (/dev/null, /dev/stdout) is written as it is, never replaced.
#include "tools/Feature.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace vorb::tools {

class StagedOutputs {
public:
    explicit StagedOutputs(std::ostream& standardOutput) : standardOutput_(standardOutput) {}
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;
    // Removes every staged file not yet in place.
    ~StagedOutputs();

    // Writes the text beside its target ("-" waits for commit). Throws
    // OutputError naming the file and the reason.
    void stage(const OutputFile& file);
    // Renames each staged file into place and writes standard output.
    void commit();

private:
    struct Staged {
        std::filesystem::path temporary, target;
        // Written at commit as it is: standard output (no target) or a
        // device, pipe or socket.
        const OutputFile* direct = nullptr;
    };
    std::ostream& standardOutput_;
    std::vector<Staged> staged_;
};

// Stages every file, then commits them.
void writeOutputs(const std::vector<OutputFile>& files, std::ostream& standardOutput);

} // namespace vorb::tools
