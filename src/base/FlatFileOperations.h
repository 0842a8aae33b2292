// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The directory calls of FileOperations for a file system that keeps its
// files by name alone (records in a store, or in memory): a directory is
// only the start of the names in it, and no name is a link, a device or
// anyone else's. Each call about one name comes to the whole name.
#include "base/FileOperations.h"

#include <map>
#include <string>

namespace vorb {

class FlatFileOperations : public FileOperations {
public:
    unsigned user() override { return 0; }
    int openDirectory(Handle from, const std::filesystem::path& directory, Handle& handle) override;
    int closeDirectory(Handle directory) override;
    int lookAt(Handle directory, const std::filesystem::path& name, Entry& entry) override;
    int readLink(Handle directory, const std::filesystem::path& name,
                 std::filesystem::path& next) override;
    int checkWritable(Handle directory, const std::filesystem::path& name) override;
    // Every file is a regular file, so nothing is ever written as it is.
    int openForWriting(Handle directory, const std::filesystem::path& name,
                       Handle& handle) override;
    int openTemporary(Handle directory, const std::filesystem::path& temporary,
                      const std::filesystem::path& replaced, Handle& handle) override;
    int rename(Handle directory, const std::filesystem::path& from,
               const std::filesystem::path& to) override;
    int syncDirectory(Handle directory) override;
    int remove(Handle directory, const std::filesystem::path& name) override;

protected:
    // The same calls by whole name.
    virtual bool holds(const std::string& file) = 0;
    virtual int createFile(const std::string& file, Handle& handle) = 0;
    virtual int renameFile(const std::string& from, const std::string& to) = 0;
    virtual int removeFile(const std::string& file) = 0;

private:
    // The whole name of `name` in `directory`; "vorb1.dat" in the working
    // directory is just that.
    std::string nameIn(Handle directory, const std::filesystem::path& name) const;

    std::map<Handle, std::filesystem::path> directories_;
    Handle nextDirectory_ = 1;
};

} // namespace vorb
