// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Output files are replaced whole or not at all (base/FileReplacement.h):
// every one is staged before any is put in place, so a file that cannot be
// written leaves nothing of the others either; standard output is written
// once they all are.
#include "base/FileOperations.h"
#include "tools/Feature.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace vorb::tools {

// Writes `text` to standard output and flushes it; throws OutputError when it
// could not take everything (a full disk, a closed stream).
void writeStandardOutput(std::ostream& standardOutput, std::string_view text);

// Refuses (BadInput) two outputs to one name or two to standard output,
// which would leave only one of them. Then writes every file through `files`. Throws RuntimeFailure
// (naming the file and the reason) for a file, OutputError for standard output.
void writeOutputs(const std::vector<OutputFile>& outputs, std::ostream& standardOutput,
                  FileOperations& files);

} // namespace vorb::tools
