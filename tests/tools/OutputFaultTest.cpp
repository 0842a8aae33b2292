// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design's files through the file-operation seam: each step of the
// replacement failing in turn ends the command with one line naming the file
// and status 1, and leaves every file as it was.
#include "base/ExitStatus.h"
#include "base/PosixFileOperations.h"
#include "support/FaultyFiles.h"
#include "support/TempDir.h"
#include "tools/Command.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

struct CommandRun {
    int status;
    std::string output, errors;
};

CommandRun design(const TempDir& dir, FileOperations& files) {
    const std::vector<std::string> args = {"vorb-design",
                                           "--inputs",
                                           (dir / "in.dat").string(),
                                           "--json",
                                           (dir / "a.json").string(),
                                           "--csv",
                                           "-",
                                           "--touchstone",
                                           (dir / "t").string(),
                                           "--spice",
                                           (dir / "c.cir").string()};
    std::ostringstream out, err;
    const int status = tools::runCommand(args, out, err, files);
    return {status, out.str(), err.str()};
}

// Four files, the second failing at one step: before the renames nothing is
// in place, so all three are as they were; a failed second rename has put
// only the first in place. Standard output waits for all of them.
TEST(OutputFaultTest, EachFailedStepNamesTheFileAndLeavesTheOthers) {
    for (const FailingStep& step : kFailingSteps) {
        SCOPED_TRACE(step.name);
        TempDir dir;
        dir.write("in.dat", "14.2,28.4,50,12.5,3\r\n");
        dir.write("a.json", "old a\n");
        dir.write("t-lowpass.s2p", "old b\n");
        FaultyFiles files(step.call, 2, step.error);
        const CommandRun r = design(dir, files);
        EXPECT_EQ(r.status, kExitFailure);
        EXPECT_EQ(r.errors,
                  "vorb-design: " + (dir / "t-lowpass.s2p").string() + ": " + step.reason + "\n");
        EXPECT_EQ(r.output, "");
        const bool firstInPlace = step.call == Call::rename;
        EXPECT_EQ(dir.read("a.json") != "old a\n", firstInPlace);
        EXPECT_EQ(dir.read("t-lowpass.s2p"), "old b\n");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.json", "in.dat", "t-lowpass.s2p"}));
        EXPECT_TRUE(files.open.empty());
        EXPECT_EQ(files.closedTwice, 0);
    }
}

// The same files with nothing failing, and a directory that cannot be synced
// after the renames: every file in place, the document on standard output.
TEST(OutputFaultTest, AnUnsyncedDirectoryLosesNothing) {
    TempDir dir;
    dir.write("in.dat", "14.2,28.4,50,12.5,3\r\n");
    FaultyFiles files(Call::syncDirectory, 1, EIO);
    const CommandRun r = design(dir, files);
    EXPECT_EQ(r.status, kExitSuccess) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_TRUE(r.output.starts_with("f_MHz,lowpass_G_dB")) << r.output;
    EXPECT_TRUE(dir.read("a.json")->starts_with("{")) << *dir.read("a.json");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.json", "c.cir", "in.dat", "t-highpass.s2p",
                                                     "t-lowpass.s2p"}));
}

// A sweep of many chunks, written on several threads, whose file fails at
// its first write, a few chunks in, or near its end: the one line and
// status 1, the old file as it was and nothing beside it, every handle
// closed; a failure at no write writes the file whole.
TEST(OutputFaultTest, AWriteFailingMidwayThroughALongSweep) {
    TempDir dir;
    const std::string file = (dir / "sweep.csv").string();
    const std::vector<std::string> args = {"vorb-design", "--sweep", "1:100:200000", "--jobs",
                                           "4",           "--csv",   file,           "-q"};
    std::string whole;
    {
        FaultyFiles files;
        std::ostringstream out, err;
        ASSERT_EQ(tools::runCommand(args, out, err, files), kExitSuccess) << err.str();
        whole = *dir.read("sweep.csv");
        ASSERT_GT(whole.size(), std::size_t{16} << 20); // pieces of many chunks
    }
    for (const int nth : {1, 3, 12}) {
        SCOPED_TRACE(nth);
        dir.write("sweep.csv", "old\n");
        FaultyFiles files(Call::write, nth, ENOSPC);
        std::ostringstream out, err;
        EXPECT_EQ(tools::runCommand(args, out, err, files), kExitFailure);
        EXPECT_EQ(err.str(), "vorb-design: " + file + ": cannot write (No space left on device)\n");
        EXPECT_EQ(dir.read("sweep.csv"), "old\n");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"sweep.csv"});
        EXPECT_TRUE(files.open.empty());
        EXPECT_EQ(files.closedTwice, 0);
    }
}

// Both networks' Touchstone files, written side by side on several threads,
// one of them failing at a write early, midway or late: one line naming the
// file that failed, status 1, both old files as they were and no temporary
// beside them.
TEST(OutputFaultTest, AWriteFailingInTouchstoneFilesWrittenSideBySide) {
    TempDir dir;
    const std::vector<std::string> args = {
        "vorb-design", "--sweep",      "1:100:150000",       "--jobs",
        "4",           "--touchstone", (dir / "t").string(), "-q"};
    const std::vector<std::string> names{"t-highpass.s2p", "t-lowpass.s2p"};
    for (const int nth : {1, 5, 40}) {
        SCOPED_TRACE(nth);
        for (const std::string& name : names)
            dir.write(name, "old " + name + "\n");
        FaultyFiles files(Call::write, nth, ENOSPC);
        std::ostringstream out, err;
        EXPECT_EQ(tools::runCommand(args, out, err, files), kExitFailure);
        const std::string reason = ": cannot write (No space left on device)\n";
        EXPECT_TRUE(err.str() == "vorb-design: " + (dir / names[0]).string() + reason ||
                    err.str() == "vorb-design: " + (dir / names[1]).string() + reason)
            << err.str();
        for (const std::string& name : names)
            EXPECT_EQ(dir.read(name), "old " + name + "\n");
        EXPECT_EQ(dir.names(), names);
        EXPECT_TRUE(files.open.empty());
        EXPECT_EQ(files.closedTwice, 0);
    }
    FaultyFiles files;
    std::ostringstream out, err;
    ASSERT_EQ(tools::runCommand(args, out, err, files), kExitSuccess) << err.str();
    for (const std::string& name : names)
        EXPECT_GT(dir.read(name)->size(), std::size_t{20} << 20) << name; // many pieces each
}

// Standard output that stops taking bytes partway through a long sweep: one
// line and status 1, whatever the number of threads.
TEST(OutputFaultTest, StandardOutputFailingMidwayThroughALongSweep) {
    // Takes `room` bytes, then fails every write.
    class Full : public std::streambuf {
    public:
        explicit Full(std::size_t room) : room_(room) {}
        std::size_t taken = 0;

    protected:
        std::streamsize xsputn(const char*, std::streamsize n) override {
            const auto count = static_cast<std::size_t>(n);
            if (taken + count > room_) return 0;
            taken += count;
            return n;
        }
        int_type overflow(int_type c) override {
            return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
        }

    private:
        std::size_t room_;
    };
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        Full full(std::size_t{3} << 20);
        std::ostream out(&full);
        std::ostringstream err;
        const std::vector<std::string> args = {
            "vorb-design", "--sweep", "1:100:200000", "--jobs", jobs, "--csv", "-", "-q"};
        EXPECT_EQ(tools::runCommand(args, out, err, posixFileOperations()), kExitFailure);
        EXPECT_EQ(err.str(), "vorb-design: standard output: cannot write\n");
        EXPECT_LE(full.taken, std::size_t{3} << 20);
        EXPECT_GT(full.taken, std::size_t{1} << 20);
    }
}

} // namespace
} // namespace vorb::test
