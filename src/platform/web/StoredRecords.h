// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The saved inputs of a program without files: whole records kept by name in
// a store (the page's localStorage), read and replaced through the same file
// operations as a file. A record is only ever replaced whole, by the rename
// that ends a save, so the store holds the old record or the new one.
#include "base/FlatFileOperations.h"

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

// The records of a run that must keep nothing (one played from a script in
// the page's address, which anyone can hand the visitor): it reads what
// `kept` holds, and what it stores or erases lasts only as long as it does.
class UnkeptRecords final : public RecordStore {
public:
    explicit UnkeptRecords(RecordStore& kept) : kept_(kept) {}

    int load(const std::string& name, std::string& bytes) override;
    bool store(const std::string& name, const std::string& bytes) override;
    void erase(const std::string& name) override;

private:
    RecordStore& kept_;
    std::map<std::string, std::optional<std::string>> changed_; // nothing: erased
};

// The records of a run started from a shared design (#design=fo,fx,R1,R2,Q1
// in the address): the saved record reads as the design's five values until
// the run stores one, and what it stores goes to `kept` (the exit key still
// saves); opening the link alone changes nothing kept.
class DesignRecords final : public RecordStore {
public:
    DesignRecords(RecordStore& kept, std::string design)
        : kept_(kept), design_(std::move(design)) {}

    int load(const std::string& name, std::string& bytes) override;
    bool store(const std::string& name, const std::string& bytes) override;
    void erase(const std::string& name) override;

private:
    RecordStore& kept_;
    std::optional<std::string> design_; // nothing once the run has stored or erased
};

// The records as files. A save's temporary file stays in memory until the
// rename puts it in the store; reading a record reads what the store has then.
class StoredRecordFiles final : public FlatFileOperations {
public:
    explicit StoredRecordFiles(RecordStore& store) : store_(store) {}

    int openForReading(const std::filesystem::path& file, Handle& handle, Kind& kind) override;
    int read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) override;
    int write(Handle handle, std::string_view bytes, std::size_t& written) override;
    int sync(Handle handle) override;
    int close(Handle handle) override;

protected:
    bool holds(const std::string& file) override;
    int createFile(const std::string& file, Handle& handle) override;
    int renameFile(const std::string& from, const std::string& to) override;
    int removeFile(const std::string& file) override;

private:
    // An open record: what is left to read, or the name of the temporary
    // being written.
    struct Open {
        std::string unread;
        std::optional<std::string> temporary;
    };

    Handle open(Open what);

    RecordStore& store_;
    std::map<std::string, std::string> temporaries_;
    std::map<Handle, Open> open_;
    Handle next_ = 1;
};

} // namespace vorb
