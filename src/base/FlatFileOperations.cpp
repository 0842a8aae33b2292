// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/FlatFileOperations.h"

#include <cerrno>
#include <functional>

namespace vorb {

namespace fs = std::filesystem;

std::string FlatFileOperations::nameIn(Handle directory, const fs::path& name) const {
    const auto found = directories_.find(directory);
    const fs::path start = found == directories_.end() ? fs::path() : found->second;
    const fs::path whole = (start / name).lexically_normal();
    return whole == "." ? std::string() : whole.string();
}

int FlatFileOperations::openDirectory(Handle from, const fs::path& directory, Handle& handle) {
    const std::string whole = nameIn(from, directory);
    if (!whole.empty() && holds(whole)) return ENOTDIR;
    directories_[nextDirectory_] = whole;
    handle = nextDirectory_++;
    return 0;
}

int FlatFileOperations::closeDirectory(Handle directory) {
    return directories_.erase(directory) == 1 ? 0 : EBADF;
}

int FlatFileOperations::lookAt(Handle directory, const fs::path& name, Entry& entry) {
    entry = {};
    const std::string whole = nameIn(directory, name);
    entry.node = std::hash<std::string>{}(whole);
    if (name == "." || name == "..") {
        entry.kind = Kind::directory;
        return 0;
    }
    if (!holds(whole)) return ENOENT;
    entry.kind = Kind::regular;
    return 0;
}

int FlatFileOperations::readLink(Handle, const fs::path&, fs::path&) {
    return EINVAL; // nothing here is a link
}

int FlatFileOperations::checkWritable(Handle directory, const fs::path& name) {
    return holds(nameIn(directory, name)) ? 0 : ENOENT;
}

int FlatFileOperations::openForWriting(Handle, const fs::path&, Handle&) {
    return ENOTSUP;
}

int FlatFileOperations::openTemporary(Handle directory, const fs::path& temporary, const fs::path&,
                                      Handle& handle) {
    return createFile(nameIn(directory, temporary), handle);
}

int FlatFileOperations::rename(Handle directory, const fs::path& from, const fs::path& to) {
    return renameFile(nameIn(directory, from), nameIn(directory, to));
}

int FlatFileOperations::syncDirectory(Handle) {
    return 0; // a file is kept whole once it has its name
}

int FlatFileOperations::remove(Handle directory, const fs::path& name) {
    return removeFile(nameIn(directory, name));
}

} // namespace vorb
