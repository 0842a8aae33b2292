// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The saved inputs of a program without files: whole records kept by name in
// a store (the page's localStorage), read and replaced through the same file
// operations as a file. A record is only ever replaced whole, by the rename
// that ends a save, so the store holds the old record or the new one.
#include "base/FileOperations.h"

#include <map>
#include <optional>
#include <string>

namespace vorb {

// Where the records live.
class RecordStore {
public:
    virtual ~RecordStore() = default;
    // The record's bytes: 0, ENOENT when there is none, EIO when what the store
    // holds under the name is no record of bytes.
    virtual int load(const std::string& name, std::string& bytes) = 0;
    // Replaces the record; false when the store refuses it (full, or turned off).
    virtual bool store(const std::string& name, const std::string& bytes) = 0;
    virtual void erase(const std::string& name) = 0;
};

// The records as files. A save's temporary file stays in memory until the
// rename puts it in the store; reading a record reads what the store has then.
class StoredRecordFiles final : public FileOperations {
public:
    explicit StoredRecordFiles(RecordStore& store) : store_(store) {}

    int openForReading(const std::filesystem::path& file, Handle& handle, Kind& kind) override;
    int read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) override;
    int readLink(const std::filesystem::path& path,
                 std::optional<std::filesystem::path>& next) override;
    int kindOf(const std::filesystem::path& file, Kind& kind) override;
    int checkWritable(const std::filesystem::path& file) override;
    int openForWriting(const std::filesystem::path& file, Handle& handle) override;
    int openTemporary(const std::filesystem::path& temporary, const std::filesystem::path& replaced,
                      Handle& handle) override;
    int write(Handle handle, std::string_view bytes, std::size_t& written) override;
    int sync(Handle handle) override;
    int close(Handle handle) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int syncDirectory(const std::filesystem::path& directory) override;
    int remove(const std::filesystem::path& file) override;

private:
    // An open record: what is left to read, or the name of the temporary
    // being written.
    struct Open {
        std::string unread;
        std::optional<std::string> temporary;
    };

    Handle open(Open what);
    bool holds(const std::filesystem::path& file);

    RecordStore& store_;
    std::map<std::string, std::string> temporaries_;
    std::map<Handle, Open> open_;
    Handle next_ = 1;
};

} // namespace vorb
