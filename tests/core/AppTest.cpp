// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Whole runs of the program: start-up, the exit key, the recovery path.
#include "core/App.h"

#include "platform/keyscript/KeyScript.h"
#include "support/Comparison.h"
#include "support/MemoryFiles.h"
#include "support/ScreenText.h"
#include "support/Session.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>

namespace vorb {
namespace {

using test::runHeadless;
using test::runSession;

constexpr const char* kDefaultRecord = "100,200,50,50,1\r\n";

void expectDefaults(const Inputs& in) {
    EXPECT_EQ(in.fo, 100.0f);
    EXPECT_EQ(in.fx, 200.0f);
    EXPECT_EQ(in.R1, 50.0f);
    EXPECT_EQ(in.R2, 50.0f);
    EXPECT_EQ(in.Q1, 1.0f);
}

TEST(AppTest, EmptyScriptShowsTheClearedMainScreenWithItsPalette) {
    const auto run = runHeadless("");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    ASSERT_TRUE(run.screenshot);
    const auto& palette = run.screenshot->palette;
    ASSERT_EQ(palette.size(), 16u);
    // 6-bit components written as round(v * 255 / 63).
    EXPECT_EQ(palette[0].red, 0);
    EXPECT_EQ(palette[0].green, 0);
    EXPECT_EQ(palette[0].blue, 162); // 40
    EXPECT_EQ(palette[3].red, 0);
    EXPECT_EQ(palette[3].green, 202); // 50
    EXPECT_EQ(palette[3].blue, 162);
    EXPECT_EQ(palette[14].red, 202);
    EXPECT_EQ(palette[14].green, 202);
    EXPECT_EQ(palette[14].blue, 0);
    EXPECT_EQ(palette[5].red, 170); // untouched default entries
    EXPECT_FALSE(run.savedFile);    // nothing saved without the exit key
}

TEST(AppTest, ExitKeyAndItsLookAlikeSaveTheRecordAndEndWithStatusZero) {
    for (const char* script : {"F7", "\"A\""}) {
        const auto run = runHeadless(script);
        EXPECT_EQ(run.exitStatus, 0) << script << run.errors;
        EXPECT_EQ(run.savedFile, kDefaultRecord) << script;
    }
}

TEST(AppTest, LowerCaseLettersWithoutABindingDoNothing) {
    const auto before = runSession("");
    const auto run = runSession("\"aikprsAz\"");
    // "A" would have saved and exited: here it comes after the idle letters
    // and still works, so they neither ended the program nor ate the key.
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.scriptFinished);
    ASSERT_TRUE(run.savedFile);

    const auto idle = runSession("\"aikprsz\"");
    EXPECT_TRUE(idle.scriptFinished);
    EXPECT_TRUE(test::sameScreen(idle.screen, before.screen));
}

TEST(AppTest, SavedInputsAreReadAtStart) {
    const auto run = runSession("F7", std::string("14,21,50,12.5,3\r\n"));
    EXPECT_EQ(run.state.inputs.fo, 14.0f);
    EXPECT_EQ(run.state.inputs.R2, 12.5f);
    EXPECT_EQ(run.savedFile, "14,21,50,12.5,3\r\n");
}

TEST(AppTest, UnreadableSavedInputsTakeTheRecoveryPathToTheDefaults) {
    for (const std::string file : {"1E+39,1,1,1,1\r\n", "5,6,7\r\n", ""}) {
        const auto run = runSession("F7", file);
        expectDefaults(run.state.inputs);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.savedFile, kDefaultRecord) << file;
    }
}

// Limits the size of files this process may write, so a save fails half way
// even for root; restores the old limit when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// The prompt line from its column to the end of the row.
std::string promptLine(const Screen& screen) {
    return test::textAt(screen, 15, 35, 46);
}

std::string padded(std::string text) {
    return text + std::string(46 - text.size(), ' ');
}

TEST(AppTest, FailedSaveKeepsTheInputsAndTheOldFileAndSaysWhy) {
    // Read back, 1E4 is saved as 10000: a longer record than the old one.
    const std::string old = "1E4,2,3,1,5\r\n";
    test::SessionResult run;
    {
        FileSizeLimit limit(old.size()); // room for the old record, not for the new
        run = runSession("F7", old);
    }
    // The exit did not happen, and the inputs are those read at the start.
    EXPECT_TRUE(run.scriptFinished);
    EXPECT_EQ(run.state.inputs.fo, 10000.0f);
    EXPECT_EQ(run.state.inputs.Q1, 5.0f);
    EXPECT_EQ(run.savedFile, old);
    EXPECT_EQ(promptLine(run.screen), padded("Cannot save vorb1.dat: File too large"));
    EXPECT_EQ(test::colourAt(run.screen, 15, 35), 14);
}

// A record kept in memory whose first renames fail, as a full or read-only
// medium would refuse them.
class RefusingRenames : public test::MemoryFiles {
public:
    int refusals = 0;
    int rename(Handle directory, const std::filesystem::path& from,
               const std::filesystem::path& to) override {
        if (refusals == 0) return MemoryFiles::rename(directory, from, to);
        --refusals;
        return EACCES;
    }
};

TEST(AppTest, AfterAFailedSaveTheNextKeysWorkAndF7TriesAgain) {
    RefusingRenames memory;
    memory.refusals = 2;
    const std::filesystem::path name = "vorb1.dat";
    memory.records[name.string()] = "14,21,50,12.5,3\r\n";

    // The steps and min-Q mode are set before the failures and stay; the
    // tuning key between the failures recalculates and blanks the message.
    std::ostringstream errors;
    HeadlessPlatform platform(parseKeyScript("Up Ins \"m\" F7 Right F7 F7"), errors);
    App app(platform, AppOptions{name, memory});
    EXPECT_EQ(app.startUp(), 0);
    EXPECT_EQ(app.state.steps.fxStep, 100.0f);
    EXPECT_EQ(app.state.steps.qStep, 1.0f);
    EXPECT_TRUE(app.state.minQMode);
    EXPECT_EQ(app.state.inputs.fx, 121.0f);
    // In min-Q mode Q1 is the least Q of 50 to 12.5 ohm, sqrt(4 - 1).
    EXPECT_EQ(memory.records,
              (std::map<std::string, std::string>{{name.string(), "14,121,50,12.5,1.732051\r\n"}}))
        << "the third F7 saved, and nothing is left beside the file";
    EXPECT_TRUE(memory.allClosed());
    // The exit draws nothing, so the second failure's message is still there.
    EXPECT_EQ(promptLine(app.device().screen()),
              padded("Cannot save vorb1.dat: Permission denied"));
}

// The record read at the start and written at the exit goes where the
// platform says, and holds the same bytes the file would.
TEST(AppTest, KeepsItsRecordWhereThePlatformSays) {
    test::MemoryFiles memory;
    const std::filesystem::path name = "/no/such/directory/vorb1.dat";
    memory.records[name.string()] = "14,21,50,12.5,3\r\n";

    test::ProgramRun run(parseKeyScript("\"f\" \"7\" Enter F7"), AppOptions{name, memory});
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(run.app().state.inputs.R2, 12.5f); // read from memory at the start
    EXPECT_EQ(memory.records,
              (std::map<std::string, std::string>{{name.string(), "7,21,50,12.5,3\r\n"}}));
    EXPECT_TRUE(memory.allClosed());
    EXPECT_FALSE(std::filesystem::exists(name.parent_path()));
}

} // namespace
} // namespace vorb
