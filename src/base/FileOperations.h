// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The file-system calls the saved record is read and replaced through, and
// every file a program writes, so that a platform can keep the record
// somewhere other than a file and a test can make any one call fail. PosixFileOperations
// (base/PosixFileOperations.h) is the default; another is handed to the program in
// AppOptions::fileOperations.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vorb {

// Every call returns 0 on success or an errno value saying why it failed;
// the reader and replaceFile turn that into their messages.
class FileOperations {
public:
    // An open file; only the operations that opened it know what it means.
    using Handle = int;
    enum class Kind { regular, directory, other };

    virtual ~FileOperations() = default;

    // ---- reading

    // Opens an existing file for reading without waiting for a writer, and
    // says what kind of file it is. A failed open leaves nothing open.
    virtual int openForReading(const std::filesystem::path& file, Handle& handle, Kind& kind) = 0;
    // Reads at most bytes.size() bytes; `count` is 0 at the end of the file.
    virtual int read(Handle handle, std::span<unsigned char> bytes, std::size_t& count) = 0;

    // ---- replacing, inside one opened directory
    //
    // A file is replaced in the directory that was opened and checked, by
    // its name there, so that nothing swapped in on the way between the
    // checks and the rename is ever written through.

    // The working directory, as the `from` of openDirectory.
    static constexpr Handle kWorkingDirectory = -100;

    // What one name in a directory is, looked at without following it.
    struct Entry {
        Kind kind = Kind::other;
        bool link = false;
        // The user who owns it.
        unsigned owner = 0;
        // A directory anyone may write, where only a name's owner may remove
        // it (the sticky bit, as /tmp has).
        bool shared = false;
        // Something else is mounted on it, so it cannot be renamed over.
        bool mountPoint = false;
        // Which file it is: the same two numbers are the same file.
        std::uint64_t device = 0, node = 0;
    };

    // The user the program runs as; 0 is the one the system lets do anything.
    virtual unsigned user() = 0;
    // Opens `directory` (relative to the directory `from`, or to the working
    // directory) for the calls below; closed with closeDirectory.
    virtual int openDirectory(Handle from, const std::filesystem::path& directory,
                              Handle& handle) = 0;
    virtual int closeDirectory(Handle directory) = 0;
    // What `name` is in `directory` ("." the directory itself), a link not
    // followed; ENOENT when there is none.
    virtual int lookAt(Handle directory, const std::filesystem::path& name, Entry& entry) = 0;
    // Where the link `name` leads.
    virtual int readLink(Handle directory, const std::filesystem::path& name,
                         std::filesystem::path& next) = 0;
    // Whether `name` may be written; ENOENT when it does not exist yet.
    virtual int checkWritable(Handle directory, const std::filesystem::path& name) = 0;
    // Opens an existing file that is no regular file (a device, a pipe) for
    // writing as it is: nothing is created or cut short, no link followed.
    virtual int openForWriting(Handle directory, const std::filesystem::path& name,
                               Handle& handle) = 0;
    // Creates the new file `temporary` for writing, and fails with EEXIST when
    // the name is taken; it gets the permissions of `replaced` when that is a
    // file.
    virtual int openTemporary(Handle directory, const std::filesystem::path& temporary,
                              const std::filesystem::path& replaced, Handle& handle) = 0;
    // Writes some of the bytes, at least one unless it fails; `written` says
    // how many.
    virtual int write(Handle handle, std::string_view bytes, std::size_t& written) = 0;
    // Starts writing [offset, offset + length) to the disk without waiting for
    // it, so that sync has less left to wait for. Only a hint: sync reports
    // any failure, so this one's is not.
    virtual void startWriteback(Handle handle, std::uint64_t offset, std::uint64_t length) {
        static_cast<void>(handle), static_cast<void>(offset), static_cast<void>(length);
    }
    // Makes what was written durable.
    virtual int sync(Handle handle) = 0;
    // The handle is closed afterwards even when this fails.
    virtual int close(Handle handle) = 0;
    // Puts `from` in the place of `to` in one step: `to` is either the old
    // file or the new one, whole, whatever happens.
    virtual int rename(Handle directory, const std::filesystem::path& from,
                       const std::filesystem::path& to) = 0;
    // Keeps the regular file `name` from being freed when a rename takes its
    // name, until release(): freeing a large file keeps the file system busy
    // for tens of milliseconds, and several let go of at once take about as
    // long as one. Only a hint: kNotHeld when it is not held, and then the
    // rename frees it, as it would have.
    static constexpr Handle kNotHeld = -1;
    virtual Handle hold(Handle directory, const std::filesystem::path& name) {
        static_cast<void>(directory), static_cast<void>(name);
        return kNotHeld;
    }
    virtual void release(Handle held) { static_cast<void>(held); }
    // Makes a rename in the directory durable.
    virtual int syncDirectory(Handle directory) = 0;
    virtual int remove(Handle directory, const std::filesystem::path& name) = 0;
};

// Closes a handle when it goes out of scope, unless it was closed already.
class OpenFile {
public:
    OpenFile(FileOperations& files, FileOperations::Handle handle)
        : files_(files), handle_(handle) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (open_) files_.close(handle_);
    }

    FileOperations::Handle handle() const { return handle_; }
    // Closes it now, for a caller that must know whether the close failed.
    int close() {
        open_ = false;
        return files_.close(handle_);
    }

private:
    FileOperations& files_;
    FileOperations::Handle handle_;
    bool open_ = true;
};

} // namespace vorb
