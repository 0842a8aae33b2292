// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The file operations of the program's own file system.
#include "base/FileOperations.h"

namespace vorb {

class PosixFileOperations : public FileOperations {
public:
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
};

// The one the program uses unless it is given another.
FileOperations& posixFileOperations();

} // namespace vorb
