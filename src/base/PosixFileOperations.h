// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The file operations of the program's own file system.
#include "base/FileOperations.h"

namespace vorb {

// Gives the FileOperations interface its implementation, so code such as readSavedRecord can work
// through a reference and be handed another one. The class declares no data of its own: calls
// belong together only through the Handle values passed between them, an open call filling in the
// handle that later reads, writes and closes take. Callers treat an int result of 0 as success and
// any other as the error to report.
class PosixFileOperations : public FileOperations {
public:
    // Reports the kind along with the open handle; a caller that refuses the kind still has to
    // close the handle.
    int openForReading(const std::filesystem::path& file, Handle& handle, Kind& kind) override;
    // The record reader takes success with a count of 0 as the end of the file, and a smaller
    // count than asked for as ordinary data.
    int read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) override;
    unsigned user() override;
    int openDirectory(Handle from, const std::filesystem::path& directory, Handle& handle) override;
    int closeDirectory(Handle directory) override;
    int lookAt(Handle directory, const std::filesystem::path& name, Entry& entry) override;
    int readLink(Handle directory, const std::filesystem::path& name,
                 std::filesystem::path& next) override;
    int checkWritable(Handle directory, const std::filesystem::path& name) override;
    int openForWriting(Handle directory, const std::filesystem::path& name,
                       Handle& handle) override;
    int openTemporary(Handle directory, const std::filesystem::path& temporary,
                      const std::filesystem::path& replaced, Handle& handle) override;
    int write(Handle handle, std::string_view bytes, std::size_t& written) override;
    void startWriteback(Handle handle, std::uint64_t offset, std::uint64_t length) override;
    int sync(Handle handle) override;
    int close(Handle handle) override;
    int rename(Handle directory, const std::filesystem::path& from,
               const std::filesystem::path& to) override;
    Handle hold(Handle directory, const std::filesystem::path& name) override;
    void release(Handle held) override;
    int syncDirectory(Handle directory) override;
    int remove(Handle directory, const std::filesystem::path& name) override;
};

// The one the program uses unless it is given another.
FileOperations& posixFileOperations();

} // namespace vorb
