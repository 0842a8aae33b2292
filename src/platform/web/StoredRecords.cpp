// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/StoredRecords.h"

#include "base/SavedRecord.h"

#include <cerrno>

namespace vorb {

// Presents whole records as files, over stores that can be stacked. One wrapper keeps changes in
// memory above another store, and the other answers for a single name until that name is stored or
// erased. Opening a record copies it, and reads consume the copy; writes gather in a temporary in
// memory, which reaches the store only through renameFile.
int UnkeptRecords::load(const std::string& name, std::string& bytes) {
    const auto found = changed_.find(name);
    if (found == changed_.end()) return kept_.load(name, bytes);
    if (!found->second) return ENOENT;
    bytes = *found->second;
    return 0;
}

bool UnkeptRecords::store(const std::string& name, const std::string& bytes) {
    changed_[name] = bytes;
    return true;
}

void UnkeptRecords::erase(const std::string& name) {
    // An empty entry, not a removed one: without it load would fall through to `kept_` and the
    // erased record would be back.
    changed_[name] = std::nullopt;
}

int DesignRecords::load(const std::string& name, std::string& bytes) {
    if (!design_ || name != kSavedRecordName) return kept_.load(name, bytes);
    // The record's reader takes the address's commas as it takes a file's.
    bytes = *design_;
    return 0;
}

bool DesignRecords::store(const std::string& name, const std::string& bytes) {
    if (name == kSavedRecordName) design_.reset();
    return kept_.store(name, bytes);
}

void DesignRecords::erase(const std::string& name) {
    if (name == kSavedRecordName) design_.reset();
    kept_.erase(name);
}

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
    // Copies at most what the span holds. With 10 bytes left and a span of 4, the counts are 4, 4,
    // 2 and then 0, which marks the end.
    count = unread.copy(reinterpret_cast<char*>(bytes.data()), bytes.size());
    unread.erase(0, count);
    return 0;
}

bool StoredRecordFiles::holds(const std::string& file) {
    if (temporaries_.contains(file)) return true;
    std::string ignored;
    // A text that is no record of bytes (EIO) still occupies its name.
    return store_.load(file, ignored) != ENOENT;
}

int StoredRecordFiles::createFile(const std::string& file, Handle& handle) {
    const auto [at, created] = temporaries_.try_emplace(file);
    if (!created) return EEXIST;
    handle = open({{}, at->first});
    return 0;
}

int StoredRecordFiles::write(Handle handle, std::string_view bytes, std::size_t& written) {
    const auto found = open_.find(handle);
    if (found == open_.end() || !found->second.temporary) return EBADF;
    // The handle holds the temporary's name, not its text, so the temporary must still be there:
    // at() throws once it has been renamed or removed.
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

int StoredRecordFiles::renameFile(const std::string& from, const std::string& to) {
    const auto temporary = temporaries_.find(from);
    if (temporary == temporaries_.end()) return ENOENT;
    // A store that refuses the record is as full as a full disk.
    if (!store_.store(to, temporary->second)) return ENOSPC;
    // Dropped only after the store has taken the record; after a refusal the temporary stays until
    // removeFile.
    temporaries_.erase(temporary);
    return 0;
}

int StoredRecordFiles::removeFile(const std::string& file) {
    if (temporaries_.erase(file) == 1) return 0;
    std::string ignored;
    // The store's erase reports nothing, so a load tells first whether there is a record to
    // remove.
    if (store_.load(file, ignored) == ENOENT) return ENOENT;
    store_.erase(file);
    return 0;
}

} // namespace vorb
