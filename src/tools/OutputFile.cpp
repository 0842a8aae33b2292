// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/OutputFile.h"

#include "base/ExitStatus.h"
#include "base/FileReplacement.h"
#include "tools/OptionValues.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace vorb::tools {

// Delivers a command's outputs to files and to standard output. writeOutputs refuses shared names,
// stages the files, commits them and only then sends the remaining output through
// writeStandardOutput. Content comes from an output's source when it has one, else from its text.
void writeStandardOutput(std::ostream& standardOutput, std::string_view text) {
    // Cleared so that an error left by an earlier call is not given as the reason for this one.
    errno = 0;
    standardOutput.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Without the flush, a failure could stay hidden in the buffer until after the check below.
    standardOutput.flush();
    if (standardOutput) return;
    const int error = errno;
    throw OutputError(std::string("standard output: cannot write") +
                      (error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""));
}

void refuseSharedNames(const std::vector<OutputFile>& outputs) {
    std::set<std::string> names;
    for (const OutputFile& output : outputs) {
        // Normalizing makes "out/../a.txt" and "a.txt" one name; the comparison is on the text
        // alone and does not consult the file system.
        const std::string name =
            output.path == kStandardOutput
                ? output.path
                : std::filesystem::path(output.path).lexically_normal().string();
        if (names.insert(name).second) continue;
        throw BadInput(output.path == kStandardOutput
                           ? "two outputs go to standard output (-); give all but one a file"
                           : output.path + " is named for two outputs; give each its own file");
    }
}

void writeOutputs(const std::vector<OutputFile>& outputs, std::ostream& standardOutput,
                  FileOperations& files) {
    refuseSharedNames(outputs);
    StagedReplacement replacement(files, SpecialFiles::writtenAsTheyAre);
    for (const OutputFile& output : outputs)
        if (output.path == kStandardOutput)
            continue;
        else if (output.together) {
            // A group is staged once, at the output whose path equals the group's first. That path
            // must therefore be among the outputs, spelled the same, and the group's paths must
            // not be empty.
            if (output.path == output.together->paths.front()) {
                std::vector<std::filesystem::path> paths;
                for (const std::string& path : output.together->paths)
                    paths.emplace_back(path);
                replacement.stageTogether(paths, output.together->source);
            }
        } else if (output.source)
            replacement.stage(output.path, output.source);
        else
            replacement.stage(output.path, output.text);
    // Text sent to standard output cannot be taken back, so it waits until the commit has
    // returned.
    replacement.commit();
    for (const OutputFile& output : outputs) {
        if (output.path != kStandardOutput) continue;
        if (output.source)
            output.source(
                [&](std::string_view bytes) { writeStandardOutput(standardOutput, bytes); });
        else
            writeStandardOutput(standardOutput, output.text);
    }
}

} // namespace vorb::tools
