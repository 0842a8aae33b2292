// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Inputs that once ended vorb-design in an uncaught exception: each now ends
// it with one line on standard error and its documented status, and a slip
// in an option's name is answered with the option probably meant.
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb::test {
namespace {

// One way for the program to end. A row that needs no files leaves out prepare and gets the
// default that does nothing; a row that needs some sets them up there, before the program starts.
struct Ending {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string errors; // the start of the one line, after "vorb-design: "
    std::function<void(const TempDir&)> prepare = [](const TempDir&) {};
};

TEST(ProgramEnd, EveryFailureIsOneLineAndItsStatus) {
    // The narrow sweep stops at the next double above 1, so START and STOP differ yet both print
    // as 1 MHz.
    const std::vector<Ending> endings = {
        {"a tiny R2", {"--r2", "1e-38"}, 2, "inputs: the design fails (Overflow)"},
        {"a huge R1 over a tiny R2",
         {"--r1", "1e38", "--r2", "1e-38"},
         2,
         "inputs: the design fails (Overflow)"},
        {"a saved record holding 1e-38",
         {},
         2,
         "inputs: the design fails (Overflow)",
         [](const TempDir& d) { d.write("vorb1.dat", "14,28,50,1e-38,3\r\n"); }},
        {"a sweep too narrow for its points",
         {"--sweep", "1:1.0000000000000002", "--plot", "a.png"},
         2,
         "--sweep: START 1 MHz and STOP 1 MHz are too close"},
        {"a sweep beyond any frequency",
         {"--sweep", "1e300:1e308", "--plot", "a.pdf"},
         2,
         "--sweep: STOP 1e+308 MHz is beyond any frequency"},
        {"a plot into a missing directory",
         {"--plot", "missing/a.png"},
         1,
         "missing/a.png: cannot write (No such file or directory)"},
        {"a saved record that is a link loop",
         {},
         2,
         "vorb1.dat: cannot open (Too many levels of symbolic links)",
         [](const TempDir& d) {
             // Each link names the other, so opening vorb1.dat never reaches a file. The targets
             // are relative and resolve from the directory holding the links.
             std::filesystem::create_symlink("loop", d / "vorb1.dat");
             std::filesystem::create_symlink("vorb1.dat", d / "loop");
         }},
        {"a saved record behind a directory that cannot be searched",
         {},
         2,
         "vorb1.dat: cannot open (Permission denied)",
         [](const TempDir& d) {
             // The order matters: the file has to be written before the directory loses its
             // permissions. Write permission alone, without search, stops the path through the
             // link from being followed.
             std::filesystem::create_directory(d / "sealed");
             d.write("sealed/vorb1.dat", "14,28,50,12.5,3\r\n");
             std::filesystem::create_symlink("sealed/vorb1.dat", d / "vorb1.dat");
             std::filesystem::permissions(d / "sealed", std::filesystem::perms::owner_write);
         }},
        {"an option's name with a slip",
         {"--fo0", "14"},
         2,
         "The following arguments were not expected: 14 --fo0; did you mean --fo?"},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        TempDir dir;
        // Opened to everyone because the program runs unprivileged and may not be the directory's
        // owner. It has to be unprivileged, as root would pass the sealed directory's permission
        // check.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
        e.prepare(dir);
        const ProcessResult r = runDesign(e.args, dir.path(), RunAs::unprivileged);
        EXPECT_EQ(r.exitStatus, e.status) << r.errors;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the line is left free.
        EXPECT_EQ(r.errors.rfind("vorb-design: " + e.errors, 0), 0u) << r.errors;
        // Exactly one newline: a second message or a trace after the expected text would fail
        // here.
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_EQ(r.output, "");
        std::error_code ignored; // lets the directory be cleaned up
        // Most rows have no sealed directory, so the overload taking an error code is used; the
        // other would throw on the missing path.
        std::filesystem::permissions(dir / "sealed", std::filesystem::perms::owner_all, ignored);
    }
}

} // namespace
} // namespace vorb::test
