// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Replacing files so that each is always either the old file or the new one,
// whole: the bytes go to a temporary file next to it, which is made durable
// and then renamed into its place. Several files are all staged before any
// is put in place, so one that cannot be written leaves the others as they
// were too.
#include "base/FileOperations.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace vorb {

// What becomes of a name that is a device or a pipe (/dev/null,
// /dev/stdout): replaced by a file like anything else, or written as it is.
enum class SpecialFiles { replaced, writtenAsTheyAre };

// A link named as the file is kept as a link and the file it leads to is
// replaced, as an ordinary overwrite would do; the replacement keeps that
// file's permissions. A directory is refused. A failure throws
// RuntimeFailure (a FileFailure naming the file and the reason) and leaves
// nothing behind but the old files.
class StagedReplacement {
public:
    explicit StagedReplacement(FileOperations& files, SpecialFiles special = SpecialFiles::replaced)
        : files_(files), special_(special) {}
    StagedReplacement(const StagedReplacement&) = delete;
    StagedReplacement& operator=(const StagedReplacement&) = delete;
    // Removes every staged file not yet in place.
    ~StagedReplacement();

    // Writes `bytes` beside `file`, durable and closed; a device or a pipe
    // written as it is is only looked at, and written by commit. `bytes` must last until then.
    void stage(const std::filesystem::path& file, std::string_view bytes);
    // Puts every staged file in its place, in the order they were staged.
    void commit();

private:
    struct Staged {
        std::filesystem::path file, target, temporary; // no temporary: written as it is
        std::string_view bytes;
    };
    FileOperations& files_;
    SpecialFiles special_;
    std::vector<Staged> staged_;
};

// Replaces one file with `bytes` through `files`, as StagedReplacement does;
// a device or a pipe too.
void replaceFile(const std::filesystem::path& file, std::string_view bytes, FileOperations& files);

} // namespace vorb
