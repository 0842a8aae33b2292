// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/OutputFile.h"

#include "base/FileReplacement.h"
#include "tools/OptionValues.h"

namespace vorb::tools {

void writeOutputs(const std::vector<OutputFile>& outputs, std::ostream& standardOutput,
                  FileOperations& files) {
    StagedReplacement replacement(files, SpecialFiles::writtenAsTheyAre);
    for (const OutputFile& output : outputs)
        if (output.path != kStandardOutput) replacement.stage(output.path, output.text);
    replacement.commit();
    for (const OutputFile& output : outputs) {
        if (output.path != kStandardOutput) continue;
        standardOutput.write(output.text.data(), static_cast<std::streamsize>(output.text.size()));
        standardOutput.flush();
        if (!standardOutput) throw OutputError("standard output: cannot write");
    }
}

} // namespace vorb::tools
