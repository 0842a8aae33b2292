// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The vorb-headless program as a user runs it: command line, exit statuses,
// files it leaves behind.
#include "platform/headless/PngWriter.h"
#include "support/Comparison.h"
#include "support/Session.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vorb::test {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(HeadlessProgram, MalformedScriptIsRefusedBeforeAnythingRuns) {
    // F7 would save the inputs if the script were played at all.
    for (const std::optional<std::string>& savedBefore :
         {std::optional<std::string>{}, std::optional<std::string>{"10,20,300,50,2\r\n"}}) {
        const HeadlessRun run = runHeadless("F7 # saves\n  \"ok\" Bogus\n", savedBefore);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(contains(run.errors, "keys.txt: line 2: unknown key: Bogus")) << run.errors;
        EXPECT_FALSE(run.screenshot);
        EXPECT_EQ(run.savedFile, savedBefore);
    }
}

TEST(HeadlessProgram, BadCommandLinesAreRefusedWithStatus2) {
    const std::vector<std::vector<std::string>> commandLines = {
        {"--bogus"},
        {"--keys"},
        {"--screenshot"},
        {"--keys", "a.txt", "--keys", "a.txt"},
        {"--keys", "missing.txt"},
        {"--keys", "."},
    };
    for (const auto& args : commandLines) {
        TempDir dir;
        dir.write("a.txt", "F7");
        const ProcessResult run = runProcess(headlessProgram(), args, dir.path());
        EXPECT_EQ(run.exitStatus, 2) << args[0];
        EXPECT_TRUE(run.errors.starts_with("vorb-headless: ")) << run.errors;
        EXPECT_FALSE(dir.exists(kSavedInputsName)) << args[0];
    }
}

// Empty script ends with status 0 and the screen as the program left it.
TEST(HeadlessProgram, EmptyScriptEndsWithTheScreen) {
    const HeadlessRun run = runHeadless("");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(run.savedFile) << "only the exit key saves the inputs";
    ASSERT_TRUE(run.screenshot);
    EXPECT_EQ(run.screenshot->colourType, 3);
    EXPECT_EQ(run.screenshot->bitDepth, 8);

    const Screen expected = runSession("").screen;
    const Screen shot = screenFromPng(*run.screenshot);
    EXPECT_TRUE(test::sameScreen(shot, expected));
    EXPECT_EQ(run.screenshot->palette[0].blue, eightBitComponent(expected.paletteEntry(0).blue));
}

TEST(HeadlessProgram, ExitKeyEndsWithTheProgramsStatusAndAScreenshot) {
    const HeadlessRun run = runHeadless("F7 F1 F1");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(run.screenshot);
}

TEST(HeadlessProgram, ReadsTheScriptFromStandardInput) {
    TempDir dir;
    const ProcessResult good =
        runProcess(headlessProgram(), {"--keys", "-", "--screenshot", "s.png"}, dir.path(), "F7\n");
    EXPECT_EQ(good.exitStatus, 0) << good.errors;
    EXPECT_TRUE(dir.exists("s.png"));

    const ProcessResult bad =
        runProcess(headlessProgram(), {"--keys", "-"}, dir.path(), "F7\n{ F1\n");
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_TRUE(contains(bad.errors, "standard input: line 2: group not closed: {")) << bad.errors;
}

// A script longer than 1 MiB, from a file or from an endless source, is
// refused after its first MiB, with nothing run.
TEST(HeadlessProgram, AnOverlongScriptIsRefusedUnread) {
    TempDir dir;
    std::string script;
    while (script.size() <= (std::size_t{1} << 20))
        script += "Space ";
    dir.write("long.txt", script);
    const ProcessResult fromFile =
        runProcess(headlessProgram(), {"--keys", "long.txt"}, dir.path());
    EXPECT_EQ(fromFile.exitStatus, 2);
    EXPECT_EQ(fromFile.errors, "vorb-headless: the key script long.txt is longer than 1 MiB\n");
    const ProcessResult endless = runProcess(
        "/bin/sh",
        {"-c", "yes Space | timeout 60 \"$1\" --keys -", "sh", headlessProgram().string()},
        dir.path());
    EXPECT_EQ(endless.exitStatus, 2);
    EXPECT_EQ(endless.errors,
              "vorb-headless: the key script standard input is longer than 1 MiB\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"long.txt"});
}

TEST(HeadlessProgram, WritesAScreenshotOnlyWhenAsked) {
    TempDir dir;
    const ProcessResult run = runProcess(headlessProgram(), {}, dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// --inputs: that record is read at the start and saved on F7; vorb1.dat is
// left alone.
TEST(HeadlessProgram, InputsFileIsReadAndSavedInPlaceOfTheSavedRecord) {
    TempDir dir;
    dir.write("vorb1.dat", "1,2,300,50,7\r\n");
    dir.write("keys.txt", "F7");
    dir.write("a.dat", "14.2,7,50,12.5,3\r\n");
    const ProcessResult plain =
        runProcess(headlessProgram(), {"--screenshot", "plain.png"}, dir.path());
    const ProcessResult own =
        runProcess(headlessProgram(), {"--inputs", "a.dat", "--screenshot", "own.png"}, dir.path());
    ASSERT_EQ(own.exitStatus, 0) << own.errors;
    // Its own screen shows the record's inputs, not vorb1.dat's.
    EXPECT_NE(dir.read("plain.png"), dir.read("own.png"));
    // A record written whole from the inputs it read: a run with the default
    // record holding the same shows the same screen.
    const ProcessResult saved =
        runProcess(headlessProgram(), {"--inputs", "new.dat", "--keys", "keys.txt"}, dir.path());
    ASSERT_EQ(saved.exitStatus, 0) << saved.errors;
    EXPECT_TRUE(dir.exists("new.dat"));
    EXPECT_EQ(dir.read("vorb1.dat"), "1,2,300,50,7\r\n");
    dir.write("vorb1.dat", *dir.read("a.dat"));
    ASSERT_EQ(runProcess(headlessProgram(), {"--screenshot", "same.png"}, dir.path()).exitStatus,
              0);
    EXPECT_EQ(dir.read("same.png"), dir.read("own.png"));
}

TEST(HeadlessProgram, UnwritableScreenshotEndsWithStatus1) {
    TempDir dir;
    const ProcessResult run =
        runProcess(headlessProgram(), {"--screenshot", "missing/s.png"}, dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.errors, "cannot write the screenshot missing/s.png")) << run.errors;
}

TEST(Session, EndsWhenTheScriptRunsOutOrTheProgramExits) {
    const SessionResult idle = runSession("");
    EXPECT_TRUE(idle.scriptFinished);
    EXPECT_EQ(idle.status, 0);
    EXPECT_FALSE(idle.savedFile);

    const SessionResult exited = runSession("F7 F7");
    EXPECT_FALSE(exited.scriptFinished);
    EXPECT_EQ(exited.status, 0);
}

} // namespace
} // namespace vorb::test
