// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design's files through the file-operation seam: each step of the
// replacement failing in turn ends the command with one line naming the file
// and status 1, and leaves every file as it was.
#include "base/ExitStatus.h"
#include "support/FaultyFiles.h"
#include "support/TempDir.h"
#include "tools/Command.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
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

} // namespace
} // namespace vorb::test
