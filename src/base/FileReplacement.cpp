// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/FileReplacement.h"

#include "base/FileFailure.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>

namespace vorb {
namespace {

namespace fs = std::filesystem;

fs::path followLinks(const fs::path& file, FileOperations& files) {
    fs::path target = file;
    for (int hops = 0;; ++hops) {
        std::optional<fs::path> next;
        const int error = files.readLink(target, next);
        if (error == 0 && !next) return target;
        if (hops == 40) failOn(file, "too many levels of symbolic links");
        if (error != 0) failOn(file, systemReason("cannot follow link", error));
        target = next->is_absolute() ? *next : target.parent_path() / *next;
    }
}

std::string randomSuffix() {
    static std::minstd_rand generator(static_cast<std::uint_fast32_t>(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 16)));
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += alphabet[generator() % alphabet.size()];
    return suffix;
}

// A new file next to the target, under a name nothing else has.
FileOperations::Handle openTemporary(const fs::path& file, const fs::path& target,
                                     FileOperations& files, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".tmp" + randomSuffix();
        FileOperations::Handle handle{};
        const int error = files.openTemporary(temporary, target, handle);
        if (error == 0) return handle;
        if (error != EEXIST && error != EINTR) failOn(file, systemReason("cannot write", error));
    }
    failOn(file, "cannot find an unused temporary name");
}

void writeAll(const fs::path& file, OpenFile& out, FileOperations& files, std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int error = files.write(out.handle(), bytes, written);
        if (error != 0) failOn(file, systemReason("cannot write", error));
        if (written == 0) failOn(file, "cannot write (nothing was written)");
        bytes.remove_prefix(std::min(written, bytes.size()));
    }
}

void closeWritten(const fs::path& file, OpenFile& out) {
    if (const int error = out.close(); error != 0)
        failOn(file, systemReason("cannot write", error));
}

// A device or a pipe takes the bytes as they come.
void writeAsItIs(const fs::path& file, const fs::path& target, std::string_view bytes,
                 FileOperations& files) {
    FileOperations::Handle handle{};
    if (const int error = files.openForWriting(target, handle); error != 0)
        failOn(file, systemReason("cannot write", error));
    OpenFile out(files, handle);
    writeAll(file, out, files, bytes);
    closeWritten(file, out);
}

} // namespace

StagedReplacement::~StagedReplacement() {
    for (const Staged& s : staged_)
        if (!s.temporary.empty()) files_.remove(s.temporary);
}

void StagedReplacement::stage(const fs::path& file, std::string_view bytes) {
    const fs::path target = followLinks(file, files_);
    FileOperations::Kind kind{};
    if (files_.kindOf(target, kind) == 0) {
        if (kind == FileOperations::Kind::directory)
            failOn(file, {"is a directory", std::strerror(EISDIR)});
        if (kind == FileOperations::Kind::other && special_ == SpecialFiles::writtenAsTheyAre) {
            staged_.push_back({file, target, {}, bytes});
            return;
        }
    }
    // The file is replaced by a rename, which needs only the directory to be
    // writable; a file the user may not write must still be refused.
    if (const int error = files_.checkWritable(target); error != 0 && error != ENOENT)
        failOn(file, systemReason("cannot write", error));
    fs::path temporary;
    OpenFile out(files_, openTemporary(file, target, files_, temporary));
    staged_.push_back({file, target, temporary, bytes}); // removed unless put in place
    writeAll(file, out, files_, bytes);
    if (const int error = files_.sync(out.handle()); error != 0)
        failOn(file, systemReason("cannot write", error));
    closeWritten(file, out);
}

void StagedReplacement::commit() {
    for (Staged& s : staged_) {
        if (s.temporary.empty()) {
            writeAsItIs(s.file, s.target, s.bytes, files_);
            continue;
        }
        if (const int error = files_.rename(s.temporary, s.target); error != 0)
            failOn(s.file, systemReason("cannot replace", error));
        s.temporary.clear();
        // Makes the rename itself durable; a failure here loses nothing
        // already written, so it is not reported.
        static_cast<void>(files_.syncDirectory(s.target.has_parent_path() ? s.target.parent_path()
                                                                          : fs::path(".")));
    }
}

void replaceFile(const fs::path& file, std::string_view bytes, FileOperations& files) {
    StagedReplacement replacement(files);
    replacement.stage(file, bytes);
    replacement.commit();
}

} // namespace vorb
