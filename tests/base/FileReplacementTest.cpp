// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The replacement and the reader through the file-operation seam: any one
// call failing, and the handles they leave open.
#include "base/FileReplacement.h"

#include "base/PosixFileOperations.h"
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "support/FaultyFiles.h"
#include "support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorb {
namespace {

namespace fs = std::filesystem;
using test::Call;
using test::FaultyFiles;
using test::TempDir;

constexpr const char* kOldRecord = "14,21,50,12.5,3\r\n";

// The message of the save's failure, or "" when it went through. Devices
// are written as they are, as an output file's are.
std::string saveFailure(const fs::path& file, const std::string& bytes, FileOperations& files) {
    try {
        StagedReplacement replacement(files, SpecialFiles::writtenAsTheyAre);
        replacement.stage(file, bytes);
        replacement.commit();
        return "";
    } catch (const RuntimeFailure& failure) {
        return failure.what();
    }
}

// Three saves, the second failing at one call: the file is the first save's
// record, whole, with nothing beside it, and the third save still works.
// A failed step keeps the old file and leaves nothing beside.
TEST(FileReplacementTest, FailedStepKeepsTheOldFile) {
    for (const auto& c : test::kFailingSteps) {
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
    EXPECT_EQ(saveFailure(file, "1,2,3,4,5\r\n", refused),
              file.string() + ": cannot write (Permission denied)");
    EXPECT_EQ(dir.read("vorb1.dat"), kOldRecord);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});

    // A name that is taken is tried again under another; only a hundred in
    // a row give up.
    FaultyFiles taken(Call::openTemporary, 1, EEXIST);
    EXPECT_EQ(saveFailure(file, "1,2,3,4,5\r\n", taken), "");
    EXPECT_EQ(dir.read("vorb1.dat"), "1,2,3,4,5\r\n");
    struct AlwaysTaken : PosixFileOperations {
        int openTemporary(Handle, const fs::path&, const fs::path&, Handle&) override {
            return EEXIST;
        }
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

// A file of many pieces, as a sweep's is: `size` bytes in pieces of `piece`
// (the last shorter), each of its own letter.
ByteSource pieces(std::size_t size, std::size_t piece) {
    return [size, piece](const ByteSink& sink) {
        std::string text;
        for (std::size_t at = 0, n = 0; at < size; at += piece, ++n) {
            text.assign(std::min(piece, size - at), static_cast<char>('a' + n % 26));
            sink(text);
        }
    };
}

std::string bytesOf(const ByteSource& source) {
    std::string all;
    source([&](std::string_view bytes) { all += bytes; });
    return all;
}

// A large file is sent on to the disk as it is written: in order, each range
// only of bytes already written, so that no more than 16 MB is left for the
// sync; the bytes are those given, in small pieces or large. A small file
// leaves it all to the sync.
TEST(FileReplacementTest, ALargeFileGoesToTheDiskAsItIsWritten) {
    constexpr std::size_t kMB = std::size_t{1} << 20;
    const struct {
        std::size_t size, piece;
    } cases[] = {
        {40 * kMB + 123, 100'000}, {40 * kMB + 123, 1'000}, {20 * kMB, 5 * kMB}, {kMB, 100'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes in pieces of " << c.piece);
        TempDir dir;
        FaultyFiles files;
        {
            StagedReplacement replacement(files);
            replacement.stage(dir / "sweep.csv", pieces(c.size, c.piece));
            replacement.commit();
        }
        EXPECT_EQ(dir.read("sweep.csv"), bytesOf(pieces(c.size, c.piece)));
        std::uint64_t sent = 0;
        for (const FaultyFiles::Writeback& w : files.writebacks) {
            EXPECT_EQ(w.offset, sent);
            EXPECT_GT(w.length, 0U);
            EXPECT_LE(w.offset + w.length, w.written);
            sent = w.offset + w.length;
        }
        if (c.size < 16 * kMB)
            EXPECT_EQ(sent, 0U);
        else
            EXPECT_GE(sent + 16 * kMB, c.size);
        EXPECT_TRUE(files.open.empty());
    }
}

// A write failing after much of a large file has gone on to the disk still
// keeps the old file and leaves nothing beside it.
TEST(FileReplacementTest, AWriteFailingMidwayThroughALargeFile) {
    TempDir dir;
    const fs::path file = dir / "sweep.csv";
    dir.write("sweep.csv", "old\n");
    FaultyFiles files(Call::write, 300, ENOSPC); // 30 MB in
    try {
        StagedReplacement replacement(files);
        replacement.stage(file, pieces(40 * (std::size_t{1} << 20), 100'000));
        replacement.commit();
        ADD_FAILURE() << "the failed write went unreported";
    } catch (const RuntimeFailure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  file.string() + ": cannot write (No space left on device)");
    }
    EXPECT_FALSE(files.writebacks.empty());
    EXPECT_EQ(dir.read("sweep.csv"), "old\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"sweep.csv"});
    EXPECT_TRUE(files.open.empty());
    EXPECT_EQ(files.closedTwice, 0);
}

// A device or a pipe is written as it is when so asked, and a directory is
// refused before anything is made beside it.
TEST(FileReplacementTest, WhatIsNoRegularFileIsNeverReplaced) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    FaultyFiles files;
    EXPECT_EQ(saveFailure(dir / "sub", "1,2,3,4,5\r\n", files),
              (dir / "sub").string() + ": is a directory");
    EXPECT_EQ(saveFailure("/dev/null", "1,2,3,4,5\r\n", files), "");
    EXPECT_TRUE(files.open.empty());
    FaultyFiles refused(Call::openForWriting, 1, EACCES);
    EXPECT_EQ(saveFailure("/dev/null", "1,2,3,4,5\r\n", refused),
              "/dev/null: cannot write (Permission denied)");
    FaultyFiles full(Call::write, 1, ENOSPC);
    EXPECT_EQ(saveFailure("/dev/null", "1,2,3,4,5\r\n", full),
              "/dev/null: cannot write (No space left on device)");
    EXPECT_TRUE(full.open.empty());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"sub"});
}

std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

// Only a regular file is held, through no link and without waiting on a
// pipe; once held it outlives the rename that takes its name.
TEST(FileReplacementTest, AHeldFileOutlivesItsName) {
    TempDir dir;
    dir.write("old.csv", "old\n");
    dir.write("new.csv", "new\n");
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "old.csv", dir / "link.csv");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    PosixFileOperations files;
    FileOperations::Handle directory{};
    ASSERT_EQ(files.openDirectory(FileOperations::kWorkingDirectory, dir.path(), directory), 0);
    for (const char* name : {"sub", "link.csv", "pipe", "none.csv"})
        EXPECT_EQ(files.hold(directory, name), FileOperations::kNotHeld) << name;
    const FileOperations::Handle held = files.hold(directory, "old.csv");
    ASSERT_NE(held, FileOperations::kNotHeld);
    ASSERT_EQ(files.rename(directory, "new.csv", "old.csv"), 0);
    char bytes[8] = {};
    EXPECT_EQ(::pread(held, bytes, sizeof bytes, 0), 4);
    EXPECT_EQ(std::string(bytes), "old\n");
    files.release(held);
    files.closeDirectory(directory);
    EXPECT_EQ(dir.read("old.csv"), "new\n");
}

// The old files a commit holds over its renames are all let go, whether
// every rename went through or one failed.
TEST(FileReplacementTest, ACommitLetsGoOfTheOldFiles) {
    for (const int failing : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "rename " << failing << " failing");
        TempDir dir;
        const std::vector<std::string> names = {"a.s2p", "b.s2p", "c.csv"};
        for (const std::string& name : names)
            dir.write(name, "old " + name);
        FaultyFiles files(Call::rename, failing, EACCES);
        const std::size_t before = openDescriptors();
        try {
            StagedReplacement replacement(files);
            for (const std::string& name : names)
                replacement.stage(dir / name, "new " + name);
            replacement.stage(dir / "d.json", "new d.json");
            replacement.commit();
            EXPECT_EQ(failing, 0) << "the failed rename went unreported";
        } catch (const RuntimeFailure&) {
            EXPECT_NE(failing, 0);
        }
        EXPECT_EQ(openDescriptors(), before);
        EXPECT_TRUE(files.open.empty());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(dir.read(names[i]),
                      (failing == 0 || static_cast<int>(i) + 1 < failing ? "new " : "old ") +
                          names[i]);
    }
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

namespace vorb {
namespace {

// Two programs saving the same file at once: every save succeeds, the last
// rename wins, and the file is always one whole record, never a mixture.
TEST(FileReplacementTest, ConcurrentSavesEachLeaveAWholeRecord) {
    test::TempDir dir;
    const fs::path file = dir / "vorb1.dat";
    dir.write("vorb1.dat", "0,0,0,0,0\r\n");
    const std::set<std::string> whole = {"0,0,0,0,0\r\n", "1,1,1,1,1\r\n", "2,2,2,2,2\r\n"};
    std::atomic<int> failures = 0, torn = 0;
    const auto saver = [&](const char* record) {
        for (int i = 0; i < 300; ++i) {
            try {
                replaceFile(file, record, posixFileOperations());
            } catch (const RuntimeFailure&) {
                ++failures;
            }
            if (!whole.contains(dir.read("vorb1.dat").value_or(""))) ++torn;
        }
    };
    std::thread first(saver, "1,1,1,1,1\r\n"), second(saver, "2,2,2,2,2\r\n");
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"vorb1.dat"});
}

} // namespace
} // namespace vorb
