// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The command line of every program as a user meets it: --help and --version
// print and end the program at once, anything else it does not know is
// refused in one line with status 2, and none of it touches vorb1.dat.
#include "base/Version.h"
#include "support/Session.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

// Runs the built programs as child processes and compares their exit status, output and error text
// with what is expected. The tests take the programs from a shared list or name the window program
// directly, and start them through one helper that first removes the display variables. Each run
// in the loops gets a fresh temporary directory, so finding it empty afterwards shows that this
// very run left no file behind.
struct Program {
    std::string name;
    std::filesystem::path file;
};

// The headless program must stay first, because the test of the key script's help takes the front
// entry. The other two join when the build defines their paths. Each name has to match what the
// program calls itself, since the tests compare it with the printed text.
std::vector<Program> programs() {
    std::vector<Program> all = {{"vorb-headless", headlessProgram()}};
#ifdef VORB_WINDOW_EXE
    all.push_back({"vorb", VORB_WINDOW_EXE});
#endif
#ifdef VORB_DESIGN_EXE
    all.push_back({"vorb-design", VORB_DESIGN_EXE});
#endif
    return all;
}

// The window program must not reach for a display for any of these: without
// one, an attempt would end with status 1.
class NoDisplay {
public:
    // The variables are removed from the test process itself, and no destructor puts them back, so
    // they stay unset for the tests that follow.
    NoDisplay() {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }
};

// The directory becomes the program's working directory, so relative file names in the arguments
// refer to it.
ProcessResult runIn(const TempDir& dir, const Program& program,
                    const std::vector<std::string>& args) {
    const NoDisplay noDisplay;
    return runProcess(program.file, args, dir.path());
}

TEST(CommandLine, VersionPrintsTheNameAndTheProjectVersion) {
    for (const Program& program : programs()) {
        const TempDir dir;
        const ProcessResult run = runIn(dir, program, {"--version"});
        EXPECT_EQ(run.exitStatus, 0) << program.name << ": " << run.errors;
        // The whole output is compared, so an extra line or a missing newline fails too.
        EXPECT_EQ(run.output, program.name + " " + kVersion + "\n");
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << program.name;
    }
}

TEST(CommandLine, HelpPrintsTheUsageAndEveryOption) {
    for (const Program& program : programs()) {
        for (const char* flag : {"--help", "-h"}) {
            const TempDir dir;
            const ProcessResult run = runIn(dir, program, {flag});
            EXPECT_EQ(run.exitStatus, 0) << program.name << " " << flag << ": " << run.errors;
            // Just parts of the text are looked for, which leaves the wording of the help free to
            // change.
            EXPECT_NE(run.output.find("Usage: " + program.name), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("--version"), std::string::npos) << run.output;
            EXPECT_EQ(run.errors, "");
            EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << program.name;
        }
    }
}

TEST(CommandLine, TheDriversHelpDescribesTheKeyScript) {
    const TempDir dir;
    const ProcessResult run = runIn(dir, programs().front(), {"--help"});
    for (const char* part :
         {"--keys", "--screenshot", "Key script", "Ctrl+K", "{ ... }", "Exit status"}) {
        EXPECT_NE(run.output.find(part), std::string::npos) << part;
    }
}

TEST(CommandLine, AnUnknownArgumentIsRefusedInOneLine) {
    // The last case has two unknown arguments and must still give a single line of error.
    const std::vector<std::vector<std::string>> commandLines = {
        {"--bogus"}, {"stray"}, {"-x"}, {"--bogus", "stray"}};
    for (const Program& program : programs()) {
        for (const auto& args : commandLines) {
            const TempDir dir;
            const ProcessResult run = runIn(dir, program, args);
            const std::string what = program.name + " " + args[0];
            EXPECT_EQ(run.exitStatus, 2) << what << ": " << run.errors;
            EXPECT_TRUE(run.errors.starts_with(program.name + ": ")) << run.errors;
            // One newline in all, together with the check that the text ends in one, means exactly
            // one complete line.
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
            EXPECT_TRUE(run.errors.ends_with("\n")) << run.errors;
            EXPECT_EQ(run.output, "") << what;
            EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << what;
        }
    }
}

#ifdef VORB_WINDOW_EXE
TEST(CommandLine, WithoutADisplayTheWindowProgramSaysSoInOneLine) {
    // Nothing for Wayland either: no library's complaint comes before ours.
    unsetenv("XDG_RUNTIME_DIR");
    const TempDir dir;
    // With no arguments the program really tries to start, so the missing display is met and the
    // status is 1, not the 2 of a refused command line.
    const ProcessResult run = runIn(dir, {"vorb", VORB_WINDOW_EXE}, {});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "vorb: no display to open the window on\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CommandLine, TheWindowProgramKeepsOneRecordEitherInAFileOrTheStateDirectory) {
    const TempDir dir;
    const Program vorb{"vorb", VORB_WINDOW_EXE};
    const ProcessResult both = runIn(dir, vorb, {"--inputs", "a.dat", "--user-state"});
    // Status 2 with no display present shows that the conflict is found before a window is
    // attempted, which would have ended with 1.
    EXPECT_EQ(both.exitStatus, 2);
    EXPECT_EQ(both.errors, "vorb: --user-state excludes --inputs (see vorb --help)\n");
    EXPECT_NE(runIn(dir, vorb, {"--help"}).output.find("--inputs FILE"), std::string::npos);
    // Covers both runs: a.dat was named but must not have been created.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
#endif

} // namespace
} // namespace vorb::test
