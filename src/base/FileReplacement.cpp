// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/FileReplacement.h"

#include "base/FileFailure.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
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
        if (error != EEXIST && error != EINTR)
            failOn(file, systemReason("cannot create " + temporary.string(), error));
    }
    failOn(file, "cannot find an unused temporary name");
}

// Removes the temporary file unless it has been renamed into place.
class RemoveUnlessKept {
public:
    RemoveUnlessKept(const fs::path& path, FileOperations& files) : path_(path), files_(files) {}
    RemoveUnlessKept(const RemoveUnlessKept&) = delete;
    RemoveUnlessKept& operator=(const RemoveUnlessKept&) = delete;
    ~RemoveUnlessKept() {
        if (!kept_) files_.remove(path_);
    }
    void keep() { kept_ = true; }

private:
    const fs::path& path_;
    FileOperations& files_;
    bool kept_ = false;
};

void writeAll(const fs::path& file, OpenFile& out, FileOperations& files, std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int error = files.write(out.handle(), bytes, written);
        if (error != 0) failOn(file, systemReason("cannot write", error));
        if (written == 0) failOn(file, "cannot write (nothing was written)");
        bytes.remove_prefix(std::min(written, bytes.size()));
    }
}

} // namespace

void replaceFile(const fs::path& file, std::string_view bytes, FileOperations& files) {
    const fs::path target = followLinks(file, files);
    // The file is replaced by a rename, which needs only the directory to be
    // writable; a file the user may not write must still refuse the save.
    if (const int error = files.checkWritable(target); error != 0 && error != ENOENT)
        failOn(file, systemReason("cannot write", error));
    fs::path temporary;
    const FileOperations::Handle handle = openTemporary(file, target, files, temporary);
    RemoveUnlessKept cleanup(temporary, files); // after the close, on the way out
    OpenFile out(files, handle);
    writeAll(file, out, files, bytes);
    if (const int error = files.sync(out.handle()); error != 0)
        failOn(file, systemReason("cannot write", error));
    if (const int error = out.close(); error != 0)
        failOn(file, systemReason("cannot write", error));
    if (const int error = files.rename(temporary, target); error != 0)
        failOn(file, systemReason("cannot replace", error));
    cleanup.keep();
    // Makes the rename itself durable; a failure here loses nothing already
    // written, so it is not reported.
    static_cast<void>(
        files.syncDirectory(target.has_parent_path() ? target.parent_path() : fs::path(".")));
}

} // namespace vorb
