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
#include <functional>
#include <string_view>
#include <vector>

namespace vorb {

// What becomes of a device or a pipe (/dev/null, /dev/stdout): replaced by
// a file like anything else when it is the name given, but never through a
// link (the saved record); or written as it is (a program's outputs).
enum class SpecialFiles { replaced, writtenAsTheyAre };

// Takes the bytes of a file one piece after another.
using ByteSink = std::function<void(std::string_view)>;
// Gives a file's bytes, in order, to the sink it is handed; a file made as
// it is written need never be whole in memory.
using ByteSource = std::function<void(const ByteSink&)>;
// Gives several files' bytes at once, each file's to its own sink, in the
// order of the files; each sink may be called from a thread of its own (but
// from one thread at a time), so the files can be written side by side.
using JointSource = std::function<void(const std::vector<ByteSink>&)>;

// A link named as the file is kept as a link and the file it leads to is
// replaced, as an ordinary overwrite would do; the replacement keeps that
// file's permissions. Refused, before anything is written: a directory; a
// link that leads nowhere or round in a loop; a link that another user left
// in a shared sticky directory (as the kernel refuses to open it); a file the
// rename could not replace (another user's in a sticky directory, a mount
// point); and the same file staged twice. Each file is replaced in the
// directory that was checked, by its name there. A failure throws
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
    // The same with the bytes as `source` gives them, run once: at once for a
    // file, by commit for a device or a pipe. An exception it throws leaves
    // the file as it was.
    void stage(const std::filesystem::path& file, ByteSource source);
    // The same for several files made by one source, run once for the files
    // staged at once; a device or a pipe among them is written by commit, by
    // a run of its own. A failure leaves none of them staged.
    void stageTogether(const std::vector<std::filesystem::path>& files, JointSource source);
    // Checks every target again, then puts every staged file in its place,
    // in the order they were staged. Only a rename that fails after the
    // checks (the file system itself failing, or the files changed between
    // the checks and the rename) leaves the files before it replaced.
    void commit();

    struct Staged {
        std::filesystem::path file;            // as the caller named it
        FileOperations::Handle directory = -1; // where the target is
        std::filesystem::path name, temporary; // no temporary: written as it is
        ByteSource source;
        FileOperations::Entry entry; // the target as staged
        bool exists = false;
    };

private:
    // Removes the files staged after the first `keep`, their temporaries too.
    void unstage(std::size_t keep);

    FileOperations& files_;
    SpecialFiles special_;
    std::vector<Staged> staged_;
};

// Replaces one file with `bytes` through `files`, as StagedReplacement does;
// a device or a pipe too.
void replaceFile(const std::filesystem::path& file, std::string_view bytes, FileOperations& files);

} // namespace vorb
