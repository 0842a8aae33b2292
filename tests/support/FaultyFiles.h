// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The program's own file system with any one call of a replacement made to
// fail, for the tests of everything that writes files.
#include "base/PosixFileOperations.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace vorb::test {

namespace fs = std::filesystem;

// The calls of a replacement, each of which a test can make fail.
enum class Call {
    checkWritable,
    openForWriting,
    openTemporary,
    write,
    sync,
    close,
    rename,
    syncDirectory
};

// The program's file system, with one call made to fail: the nth call of
// one kind (counting from 1) returns `error`. A failed close still closes.
// It also keeps count of the handles, the directories' too, so a leak or a second close shows.
class FaultyFiles : public PosixFileOperations {
public:
    FaultyFiles(Call call, int nth, int error) : call_(call), nth_(nth), error_(error) {}
    FaultyFiles() = default;

    // Writes no more than this many bytes a call.
    std::size_t writeLimit = SIZE_MAX;
    std::set<Handle> open;
    int closedTwice = 0;
    // Every request to start writing a range to the disk, with how many
    // bytes had been written (to any file) when it came.
    struct Writeback {
        std::uint64_t offset, length, written;
    };
    std::vector<Writeback> writebacks;
    std::uint64_t bytesWritten = 0;

    int openForReading(const fs::path& file, Handle& handle, Kind& kind) override {
        const int result = PosixFileOperations::openForReading(file, handle, kind);
        return opened(result, handle);
    }
    int openDirectory(Handle from, const fs::path& directory, Handle& handle) override {
        const int result = PosixFileOperations::openDirectory(from, directory, handle);
        return opened(result, handle);
    }
    int closeDirectory(Handle directory) override {
        if (open.erase(directory) == 0) ++closedTwice;
        return PosixFileOperations::closeDirectory(directory);
    }
    int checkWritable(Handle directory, const fs::path& name) override {
        return hit(Call::checkWritable) ? error_
                                        : PosixFileOperations::checkWritable(directory, name);
    }
    int openForWriting(Handle directory, const fs::path& name, Handle& handle) override {
        if (hit(Call::openForWriting)) return error_;
        const int result = PosixFileOperations::openForWriting(directory, name, handle);
        return opened(result, handle);
    }
    int openTemporary(Handle directory, const fs::path& temporary, const fs::path& replaced,
                      Handle& handle) override {
        if (hit(Call::openTemporary)) return error_;
        const int result =
            PosixFileOperations::openTemporary(directory, temporary, replaced, handle);
        return opened(result, handle);
    }
    // Files written side by side write from threads of their own.
    int write(Handle handle, std::string_view bytes, std::size_t& written) override {
        {
            const std::lock_guard lock(mutex_);
            if (hit(Call::write)) return error_;
        }
        const int result = PosixFileOperations::write(handle, bytes.substr(0, writeLimit), written);
        const std::lock_guard lock(mutex_);
        if (result == 0) bytesWritten += written;
        return result;
    }
    void startWriteback(Handle handle, std::uint64_t offset, std::uint64_t length) override {
        {
            const std::lock_guard lock(mutex_);
            writebacks.push_back({offset, length, bytesWritten});
        }
        PosixFileOperations::startWriteback(handle, offset, length);
    }
    int sync(Handle handle) override {
        return hit(Call::sync) ? error_ : PosixFileOperations::sync(handle);
    }
    int close(Handle handle) override {
        if (open.erase(handle) == 0) ++closedTwice;
        const int result = PosixFileOperations::close(handle);
        return hit(Call::close) ? error_ : result;
    }
    int rename(Handle directory, const fs::path& from, const fs::path& to) override {
        return hit(Call::rename) ? error_ : PosixFileOperations::rename(directory, from, to);
    }
    int syncDirectory(Handle directory) override {
        return hit(Call::syncDirectory) ? error_ : PosixFileOperations::syncDirectory(directory);
    }

private:
    bool hit(Call call) { return call == call_ && ++calls_ == nth_; }
    int opened(int result, Handle handle) {
        if (result == 0) open.insert(handle);
        return result;
    }

    std::mutex mutex_;
    Call call_ = Call::write;
    int nth_ = 0;
    int error_ = 0;
    int calls_ = 0;
};

// Each step of a replacement that can fail, with what the failure says
// after "<file>: ".
struct FailingStep {
    const char* name;
    Call call;
    int error;
    const char* reason;
};

inline constexpr FailingStep kFailingSteps[] = {
    {"checkWritable", Call::checkWritable, EACCES, "cannot write (Permission denied)"},
    {"openTemporary", Call::openTemporary, EROFS, "cannot write (Read-only file system)"},
    {"write", Call::write, ENOSPC, "cannot write (No space left on device)"},
    {"sync", Call::sync, EIO, "cannot write (Input/output error)"},
    {"close", Call::close, EIO, "cannot write (Input/output error)"},
    {"rename", Call::rename, EXDEV, "cannot replace (Invalid cross-device link)"},
};

} // namespace vorb::test
