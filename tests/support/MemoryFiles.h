// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A record kept by name in memory, as a platform without files would keep
// it: nothing here touches the file system.
#include "base/FileOperations.h"

#include <cerrno>
#include <map>
#include <string>

namespace vorb::test {

class MemoryFiles : public FileOperations {
public:
    std::map<std::string, std::string> records;

    int openForReading(const std::filesystem::path& file, Handle& handle, Kind& kind) override {
        const auto found = records.find(file.string());
        if (found == records.end()) return ENOENT;
        handle = newHandle(found->second);
        kind = Kind::regular;
        return 0;
    }
    int read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) override {
        std::string& rest = handles_.at(handle);
        count = rest.copy(reinterpret_cast<char*>(bytes.data()), bytes.size());
        rest.erase(0, count);
        return 0;
    }
    int readLink(const std::filesystem::path&,
                 std::optional<std::filesystem::path>& next) override {
        next.reset();
        return 0;
    }
    int kindOf(const std::filesystem::path& file, Kind& kind) override {
        if (!records.contains(file.string())) return ENOENT;
        kind = Kind::regular;
        return 0;
    }
    int checkWritable(const std::filesystem::path& file) override {
        return records.contains(file.string()) ? 0 : ENOENT;
    }
    int openForWriting(const std::filesystem::path&, Handle&) override { return ENOTSUP; }
    int openTemporary(const std::filesystem::path& temporary, const std::filesystem::path&,
                      Handle& handle) override {
        if (records.contains(temporary.string())) return EEXIST;
        records[temporary.string()];
        handle = newHandle(temporary.string()); // an open temporary holds its name
        return 0;
    }
    int write(Handle handle, std::string_view bytes, std::size_t& written) override {
        records.at(handles_.at(handle)).append(bytes);
        written = bytes.size();
        return 0;
    }
    int sync(Handle) override { return 0; }
    int close(Handle handle) override { return handles_.erase(handle) == 1 ? 0 : EBADF; }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        records[to.string()] = records.at(from.string());
        records.erase(from.string());
        return 0;
    }
    int syncDirectory(const std::filesystem::path&) override { return 0; }
    int remove(const std::filesystem::path& file) override {
        return records.erase(file.string()) == 1 ? 0 : ENOENT;
    }

    bool allClosed() const { return handles_.empty(); }

private:
    Handle newHandle(std::string value) {
        handles_[next_] = std::move(value);
        return next_++;
    }

    std::map<Handle, std::string> handles_;
    Handle next_ = 3;
};

} // namespace vorb::test
