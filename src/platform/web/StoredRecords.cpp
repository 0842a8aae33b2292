// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/StoredRecords.h"

#include <cerrno>

namespace vorb {

FileOperations::Handle StoredRecordFiles::open(Open what) {
    open_.emplace(next_, std::move(what));
    return next_++;
}

int StoredRecordFiles::openForReading(const std::filesystem::path& file, Handle& handle,
                                      Kind& kind) {
    std::string record;
    if (const int error = store_.load(file.string(), record)) return error;
    handle = open({std::move(record), std::nullopt});
    kind = Kind::regular;
    return 0;
}

int StoredRecordFiles::read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) {
    const auto found = open_.find(handle);
    if (found == open_.end() || found->second.temporary) return EBADF;
    std::string& unread = found->second.unread;
    count = unread.copy(reinterpret_cast<char*>(bytes.data()), bytes.size());
    unread.erase(0, count);
    return 0;
}

int StoredRecordFiles::readLink(const std::filesystem::path&,
                                std::optional<std::filesystem::path>& next) {
    next.reset(); // records are never links
    return 0;
}

bool StoredRecordFiles::holds(const std::filesystem::path& file) {
    std::string ignored;
    return store_.load(file.string(), ignored) != ENOENT;
}

int StoredRecordFiles::kindOf(const std::filesystem::path& file, Kind& kind) {
    if (!holds(file)) return ENOENT;
    kind = Kind::regular;
    return 0;
}

int StoredRecordFiles::checkWritable(const std::filesystem::path& file) {
    return holds(file) ? 0 : ENOENT;
}

// Every record is a regular file, so nothing is ever written as it is.
int StoredRecordFiles::openForWriting(const std::filesystem::path&, Handle&) {
    return ENOTSUP;
}

int StoredRecordFiles::openTemporary(const std::filesystem::path& temporary,
                                     const std::filesystem::path&, Handle& handle) {
    const auto [at, created] = temporaries_.try_emplace(temporary.string());
    if (!created) return EEXIST;
    handle = open({{}, at->first});
    return 0;
}

int StoredRecordFiles::write(Handle handle, std::string_view bytes, std::size_t& written) {
    const auto found = open_.find(handle);
    if (found == open_.end() || !found->second.temporary) return EBADF;
    temporaries_.at(*found->second.temporary).append(bytes);
    written = bytes.size();
    return 0;
}

int StoredRecordFiles::sync(Handle handle) {
    return open_.contains(handle) ? 0 : EBADF;
}

int StoredRecordFiles::close(Handle handle) {
    return open_.erase(handle) == 1 ? 0 : EBADF;
}

int StoredRecordFiles::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    const auto temporary = temporaries_.find(from.string());
    if (temporary == temporaries_.end()) return ENOENT;
    // A store that refuses the record is as full as a full disk.
    if (!store_.store(to.string(), temporary->second)) return ENOSPC;
    temporaries_.erase(temporary);
    return 0;
}

int StoredRecordFiles::syncDirectory(const std::filesystem::path&) {
    return 0; // the store keeps a record whole once it has taken it
}

int StoredRecordFiles::remove(const std::filesystem::path& file) {
    if (temporaries_.erase(file.string()) == 1) return 0;
    if (!holds(file)) return ENOENT;
    store_.erase(file.string());
    return 0;
}

} // namespace vorb
