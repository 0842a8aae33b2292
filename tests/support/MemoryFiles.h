// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A record kept by name in memory, as a platform without files would keep
// it: nothing here touches the file system.
#include "base/FlatFileOperations.h"

#include <cerrno>
#include <map>
#include <string>

namespace vorb::test {

// Keeps whole records in a map by name and serves them through numbered handles. A handle opened
// for reading maps to the content still unread, one opened for writing to the name of its record,
// so a handle must be used only in the way it was opened. Tests can fill or inspect the records
// directly.
class MemoryFiles : public FlatFileOperations {
public:
    std::map<std::string, std::string> records;

    int openForReading(const std::filesystem::path& file, Handle& handle, Kind& kind) override {
        const auto found = records.find(file.string());
        if (found == records.end()) return ENOENT;
        // The handle gets a copy, so later changes to the record do not reach a reader already
        // open.
        handle = newHandle(found->second);
        kind = Kind::regular;
        return 0;
    }
    int read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) override {
        std::string& rest = handles_.at(handle);
        // From "abcdef" a read of 4 bytes takes "abcd" and leaves "ef"; once nothing is left,
        // count is 0, the end of the file.
        count = rest.copy(reinterpret_cast<char*>(bytes.data()), bytes.size());
        rest.erase(0, count);
        return 0;
    }
    int write(Handle handle, std::string_view bytes, std::size_t& written) override {
        // Both lookups throw if the handle is closed or its record has been renamed or removed
        // meanwhile.
        records.at(handles_.at(handle)).append(bytes);
        written = bytes.size();
        return 0;
    }
    int sync(Handle) override { return 0; }
    // A second close of the same handle finds nothing to erase and gives EBADF.
    int close(Handle handle) override { return handles_.erase(handle) == 1 ? 0 : EBADF; }

    bool allClosed() const { return handles_.empty(); }

protected:
    bool holds(const std::string& file) override { return records.contains(file); }
    int createFile(const std::string& file, Handle& handle) override {
        if (records.contains(file)) return EEXIST;
        // The lookup alone creates the empty record.
        records[file];
        handle = newHandle(file); // an open temporary holds its name
        return 0;
    }
    int renameFile(const std::string& from, const std::string& to) override {
        records[to] = records.at(from);
        records.erase(from);
        return 0;
    }
    int removeFile(const std::string& file) override {
        return records.erase(file) == 1 ? 0 : ENOENT;
    }

private:
    Handle newHandle(std::string value) {
        handles_[next_] = std::move(value);
        // Numbers only go up, so a closed handle never comes to mean a newer file.
        return next_++;
    }

    std::map<Handle, std::string> handles_;
    Handle next_ = 3;
};

} // namespace vorb::test
