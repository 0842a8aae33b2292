// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The replacement and the reader through the file-operation seam: any one
// call failing, and the handles they leave open.
#include "base/FileReplacement.h"

#include "base/PosixFileOperations.h"
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "support/TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vorb {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr const char* kOldRecord = "14,21,50,12.5,3\r\n";

enum class Call { openTemporary, write, sync, close, rename, syncDirectory };

// The program's file system, with one call made to fail: the nth call of
// one kind (counting from 1) returns `error`. A failed close still closes.
// It also keeps count of the handles, so a leak or a second close shows.
class FaultyFiles : public PosixFileOperations {
public:
    FaultyFiles(Call call, int nth, int error) : call_(call), nth_(nth), error_(error) {}
    FaultyFiles() = default;

    // Writes no more than this many bytes a call.
    std::size_t writeLimit = SIZE_MAX;
    std::set<Handle> open;
    int closedTwice = 0;

    int openForReading(const fs::path& file, Handle& handle, Kind& kind) override {
        const int result = PosixFileOperations::openForReading(file, handle, kind);
        return opened(result, handle);
    }
    int openTemporary(const fs::path& temporary, const fs::path& replaced,
                      Handle& handle) override {
        if (hit(Call::openTemporary)) return error_;
        const int result = PosixFileOperations::openTemporary(temporary, replaced, handle);
        return opened(result, handle);
    }
    int write(Handle handle, std::string_view bytes, std::size_t& written) override {
        if (hit(Call::write)) return error_;
        return PosixFileOperations::write(handle, bytes.substr(0, writeLimit), written);
    }
    int sync(Handle handle) override {
        return hit(Call::sync) ? error_ : PosixFileOperations::sync(handle);
    }
    int close(Handle handle) override {
        if (open.erase(handle) == 0) ++closedTwice;
        const int result = PosixFileOperations::close(handle);
        return hit(Call::close) ? error_ : result;
    }
    int rename(const fs::path& from, const fs::path& to) override {
        return hit(Call::rename) ? error_ : PosixFileOperations::rename(from, to);
    }
    int syncDirectory(const fs::path& directory) override {
        return hit(Call::syncDirectory) ? error_ : PosixFileOperations::syncDirectory(directory);
    }

private:
    bool hit(Call call) { return call == call_ && ++calls_ == nth_; }
    int opened(int result, Handle handle) {
        if (result == 0) open.insert(handle);
        return result;
    }

    Call call_ = Call::write;
    int nth_ = 0;
    int error_ = 0;
    int calls_ = 0;
};

// The message of the save's failure, or "" when it went through.
std::string saveFailure(const fs::path& file, const std::string& bytes, FileOperations& files) {
    try {
        replaceFile(file, bytes, files);
        return "";
    } catch (const RuntimeFailure& failure) {
        return failure.what();
    }
}

struct FaultCase {
    const char* name;
    Call call;
    int error;
    const char* reason; // what follows "<file>: "
};

// Three saves, the second failing at one call: the file is the first save's
// record, whole, with nothing beside it, and the third save still works.
// A failed step keeps the old file and leaves nothing beside.
TEST(FileReplacementTest, FailedStepKeepsTheOldFile) {
    const FaultCase cases[] = {
        {"write", Call::write, ENOSPC, "cannot write (No space left on device)"},
        {"sync", Call::sync, EIO, "cannot write (Input/output error)"},
        {"close", Call::close, EIO, "cannot write (Input/output error)"},
        {"rename", Call::rename, EXDEV, "cannot replace (Invalid cross-device link)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "vorb1.dat";
        dir.write("vorb1.dat", kOldRecord);
        FaultyFiles files(c.call, 2, c.error);

        EXPECT_EQ(saveFailure(file, "1,2,3,4,5\r\n", files), "");
        EXPECT_EQ(saveFailure(file, "6,7,8,9,10\r\n", files), file.string() + ": " + c.reason);
        EXPECT_EQ(dir.read("vorb1.dat"), "1,2,3,4,5\r\n");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
        EXPECT_TRUE(files.open.empty());
        EXPECT_EQ(files.closedTwice, 0);

        EXPECT_EQ(saveFailure(file, "11,12,13,14,15\r\n", files), "");
        EXPECT_EQ(dir.read("vorb1.dat"), "11,12,13,14,15\r\n");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
    }
}

TEST(FileReplacementTest, TheTemporaryFileCannotBeMade) {
    TempDir dir;
    const fs::path file = dir / "vorb1.dat";
    dir.write("vorb1.dat", kOldRecord);
    FaultyFiles refused(Call::openTemporary, 1, EACCES);
    const std::string message = saveFailure(file, "1,2,3,4,5\r\n", refused);
    const std::string start = file.string() + ": cannot create " + file.string() + ".tmp";
    EXPECT_EQ(message.substr(0, start.size()), start) << message;
    EXPECT_EQ(message.substr(message.size() - 20), " (Permission denied)") << message;
    EXPECT_EQ(dir.read("vorb1.dat"), kOldRecord);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});

    // A name that is taken is tried again under another; only a hundred in
    // a row give up.
    FaultyFiles taken(Call::openTemporary, 1, EEXIST);
    EXPECT_EQ(saveFailure(file, "1,2,3,4,5\r\n", taken), "");
    EXPECT_EQ(dir.read("vorb1.dat"), "1,2,3,4,5\r\n");
    struct AlwaysTaken : PosixFileOperations {
        int openTemporary(const fs::path&, const fs::path&, Handle&) override { return EEXIST; }
    } alwaysTaken;
    EXPECT_EQ(saveFailure(file, "6,7,8,9,10\r\n", alwaysTaken),
              file.string() + ": cannot find an unused temporary name");
    EXPECT_EQ(dir.read("vorb1.dat"), "1,2,3,4,5\r\n");
}

TEST(FileReplacementTest, ShortWritesAndAnUnsyncedDirectory) {
    TempDir dir;
    const fs::path file = dir / "vorb1.dat";
    // Writes of one byte at a time still make the whole record.
    FaultyFiles trickle;
    trickle.writeLimit = 1;
    EXPECT_EQ(saveFailure(file, "1,2,3,4,5\r\n", trickle), "");
    EXPECT_EQ(dir.read("vorb1.dat"), "1,2,3,4,5\r\n");

    // A write that makes no progress fails instead of looping.
    FaultyFiles stuck;
    stuck.writeLimit = 0;
    EXPECT_EQ(saveFailure(file, "6,7,8,9,10\r\n", stuck),
              file.string() + ": cannot write (nothing was written)");
    EXPECT_EQ(dir.read("vorb1.dat"), "1,2,3,4,5\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});

    // The rename is done by then: a directory that cannot be synced loses
    // nothing, so the save counts as made.
    FaultyFiles unsynced(Call::syncDirectory, 1, EIO);
    EXPECT_EQ(saveFailure(file, "6,7,8,9,10\r\n", unsynced), "");
    EXPECT_EQ(dir.read("vorb1.dat"), "6,7,8,9,10\r\n");
}

TEST(FileReplacementTest, TheReaderClosesWhatItOpens) {
    TempDir dir;
    dir.write("vorb1.dat", kOldRecord);
    fs::create_directory(dir / "sub");
    struct ReadFails : FaultyFiles {
        int read(Handle, std::span<unsigned char>, std::size_t&) override { return EIO; }
    };
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"vorb1.dat", "cannot read (Input/output error)"}, {"sub", "is a directory"}};
    for (const auto& c : cases) {
        ReadFails files;
        try {
            readSavedRecord(dir / c.name, files);
            ADD_FAILURE() << c.name << " was read";
        } catch (const RuntimeFailure& failure) {
            EXPECT_EQ(failure.what(), (dir / c.name).string() + ": " + c.reason);
        }
        EXPECT_TRUE(files.open.empty()) << c.name;
        EXPECT_EQ(files.closedTwice, 0);
    }
}

} // namespace
} // namespace vorb
