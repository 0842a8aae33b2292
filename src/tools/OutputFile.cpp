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
        if (output.path == kStandardOutput)
            continue;
        else if (output.source)
            replacement.stage(output.path, output.source);
        else
            replacement.stage(output.path, output.text);
    replacement.commit();
    for (const OutputFile& output : outputs) {
        if (output.path != kStandardOutput) continue;
        const ByteSink write = [&](std::string_view bytes) {
            standardOutput.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!standardOutput) throw OutputError("standard output: cannot write");
        };
        if (output.source)
            output.source(write);
        else
            write(output.text);
        standardOutput.flush();
        if (!standardOutput) throw OutputError("standard output: cannot write");
    }
}

} // namespace vorb::tools
