// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design's files under attack: links that lead nowhere or were left by
// another user, targets the rename could not replace, names at the length
// limit, a file-size limit, a full or closed standard output, and two
// outputs given one name. Each is refused with one line and nothing is
// replaced, or written as it should be.
#include "base/ExitStatus.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorb::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

bool isRoot() {
    return ::geteuid() == 0;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Refusal {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    std::vector<std::string> args;
    int status;
    std::string errors; // the whole line, after "vorb-design: "
};

// Each run is refused with its one line, and the directory holds exactly
// what it held before: nothing replaced, created or left beside.
TEST(OutputAttack, RefusedAndNothingReplaced) {
    const std::vector<Refusal> refusals = {
        {"a link that leads nowhere",
         [](const TempDir& d) { fs::create_symlink("missing.csv", d / "l.csv"); },
         {"--csv", "l.csv"},
         kExitFailure,
         "l.csv: cannot follow link (No such file or directory)"},
        {"a link loop",
         [](const TempDir& d) {
             fs::create_symlink("b.csv", d / "a.csv");
             fs::create_symlink("a.csv", d / "b.csv");
         },
         {"--json", "x.json", "--csv", "a.csv"},
         kExitFailure,
         "a.csv: cannot follow link (Too many levels of symbolic links)"},
        {"a link into a missing directory",
         [](const TempDir& d) { fs::create_symlink("gone/out.csv", d / "l.csv"); },
         {"--csv", "l.csv"},
         kExitFailure,
         "l.csv: cannot write (No such file or directory)"},
        {"two outputs to one file",
         [](const TempDir&) {},
         {"--csv", "x", "--json", "./x"},
         kExitBadInput,
         "x is named for two outputs; give each its own file"},
        {"a Touchstone file named as the CSV too",
         [](const TempDir&) {},
         {"--touchstone", "p", "--csv", "p-lowpass.s2p"},
         kExitBadInput,
         "p-lowpass.s2p is named for two outputs; give each its own file"},
        {"two outputs to standard output",
         [](const TempDir&) {},
         {"--csv", "-", "--json", "-"},
         kExitBadInput,
         "--csv: standard output already takes --json; write one of them to a file"},
        {"one file under two names",
         [](const TempDir& d) {
             d.write("x.csv", "old\n");
             fs::create_symlink("x.csv", d / "y.json");
         },
         {"--csv", "x.csv", "--json", "y.json"},
         kExitFailure,
         "x.csv: is the same file as y.json"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        r.prepare(dir);
        const auto before = namesIn(dir.path());
        const ProcessResult run = runDesign(r.args, dir.path());
        EXPECT_EQ(run.exitStatus, r.status) << run.errors;
        EXPECT_EQ(run.errors, "vorb-design: " + r.errors + "\n");
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(namesIn(dir.path()), before);
        if (dir.exists("x.csv")) {
            EXPECT_EQ(dir.read("x.csv"), "old\n");
        }
    }
}

// A directory anyone may write, where only a name's owner may remove it, as
// /tmp is.
fs::path sharedDirectory(const TempDir& dir, const char* name) {
    fs::create_directory(dir / name);
    fs::permissions(dir / name, fs::perms::all | fs::perms::sticky_bit);
    return dir / name;
}

// A link another user left in a shared directory is not followed, as the
// kernel would not open it; the file it leads to is left alone.
TEST(OutputAttack, AnotherUsersLinkInASharedDirectory) {
    if (!isRoot()) GTEST_SKIP() << "needs root to give a link to another user";
    TempDir dir;
    dir.write("precious.csv", "precious\n");
    const fs::path shared = sharedDirectory(dir, "tmp");
    fs::create_symlink(dir / "precious.csv", shared / "out.csv");
    ASSERT_EQ(::lchown((shared / "out.csv").c_str(), kOtherUser, kOtherUser), 0);
    const ProcessResult run = runDesign({"-q", "--csv", "tmp/out.csv"}, dir.path());
    EXPECT_EQ(run.exitStatus, kExitFailure);
    EXPECT_EQ(run.errors, "vorb-design: tmp/out.csv: cannot follow another user's link in a "
                          "shared directory (Permission denied)\n");
    EXPECT_EQ(dir.read("precious.csv"), "precious\n");
    EXPECT_TRUE(fs::is_symlink(shared / "out.csv"));

    // The user's own link there, and one the directory's owner made, are
    // followed.
    ASSERT_EQ(::lchown((shared / "out.csv").c_str(), 0, 0), 0);
    const ProcessResult own = runDesign({"-q", "--csv", "tmp/out.csv"}, dir.path());
    EXPECT_EQ(own.exitStatus, kExitSuccess) << own.errors;
    EXPECT_TRUE(dir.read("precious.csv")->starts_with("f_MHz,"));
}

// The second file is another user's in a shared directory, which the rename
// cannot replace: the first is still as it was, since every target is
// checked before the first rename.
TEST(OutputAttack, NothingReplacedWhenALaterTargetCannotBe) {
    if (!isRoot()) GTEST_SKIP() << "needs root to run as another user";
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path shared = sharedDirectory(dir, "tmp");
    dir.write("a.json", "old a\n");
    ASSERT_EQ(::chown((dir / "a.json").c_str(), kOtherUser, kOtherUser), 0);
    dir.write("tmp/b.csv", "old b\n"); // root's, as the user running is not
    const ProcessResult run = runDesign({"-q", "--json", "a.json", "--csv", "tmp/b.csv"},
                                        dir.path(), RunAs::unprivileged);
    EXPECT_EQ(run.exitStatus, kExitFailure);
    EXPECT_EQ(run.errors, "vorb-design: tmp/b.csv: cannot replace (Operation not permitted)\n");
    EXPECT_EQ(dir.read("a.json"), "old a\n");
    EXPECT_EQ(dir.read("tmp/b.csv"), "old b\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.json", "tmp"}));
    EXPECT_EQ(namesIn(shared), std::vector<std::string>{"b.csv"});
}

// The second file has another mounted on it (a bind mount, as a container
// gets its configuration), which no rename can replace: refused before the
// first is touched.
TEST(OutputAttack, NothingReplacedWhenALaterTargetIsAMountPoint) {
    TempDir dir;
    dir.write("a.json", "old a\n");
    dir.write("b.csv", "old b\n");
    dir.write("elsewhere.csv", "mounted\n");
    if (::mount((dir / "elsewhere.csv").c_str(), (dir / "b.csv").c_str(), nullptr, MS_BIND,
                nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
    const ProcessResult run = runDesign({"-q", "--json", "a.json", "--csv", "b.csv"}, dir.path());
    ::umount2((dir / "b.csv").c_str(), MNT_DETACH);
    EXPECT_EQ(run.exitStatus, kExitFailure);
    EXPECT_EQ(run.errors, "vorb-design: b.csv: cannot replace (Device or resource busy)\n");
    EXPECT_EQ(dir.read("a.json"), "old a\n");
    EXPECT_EQ(dir.read("b.csv"), "old b\n");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.json", "b.csv", "elsewhere.csv"}));
}

// Names up to the longest a name can be, with their temporaries beside them;
// and a replaced file keeps its mode.
TEST(OutputAttack, LongNamesAndModesKept) {
    TempDir dir;
    for (const std::size_t length : {240u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".csv";
        const ProcessResult run = runDesign({"-q", "--csv", name}, dir.path());
        EXPECT_EQ(run.exitStatus, kExitSuccess) << run.errors;
        EXPECT_TRUE(dir.read(name)->starts_with("f_MHz,"));
        fs::remove(dir / name);
    }
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read}) {
        dir.write("kept.json", "old\n");
        fs::permissions(dir / "kept.json", mode);
        const ProcessResult run = runDesign({"-q", "--json", "kept.json"}, dir.path());
        EXPECT_EQ(run.exitStatus, kExitSuccess) << run.errors;
        EXPECT_NE(dir.read("kept.json"), "old\n");
        EXPECT_EQ(fs::status(dir / "kept.json").permissions(), mode);
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"kept.json"});
}

ProcessResult inShell(const std::string& script, const fs::path& dir) {
    return runProcess("/bin/sh", {"-c", script, "sh", designProgram().string()}, dir);
}

// Standard output that is full or closed, and a file-size limit: each a
// failure, said in one line, with nothing left behind.
TEST(OutputAttack, StreamsThatCannotTakeTheOutput) {
    struct Case {
        const char* name;
        const char* script;
        const char* errors;
    };
    const Case cases[] = {
        {"a full standard output", "exec \"$1\" >/dev/full",
         "vorb-design: standard output: cannot write (No space left on device)\n"},
        {"a closed standard output", "exec \"$1\" >&-",
         "vorb-design: standard output: cannot write (Bad file descriptor)\n"},
        {"the CSV to a full standard output", "exec \"$1\" --csv - >/dev/full",
         "vorb-design: standard output: cannot write (No space left on device)\n"},
        {"a file-size limit", "ulimit -f 1; exec \"$1\" -q --sweep 1:100:2000 --csv big.csv",
         "vorb-design: big.csv: cannot write (File too large)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ProcessResult run = inShell(c.script, dir.path());
        EXPECT_EQ(run.exitStatus, kExitFailure);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_TRUE(namesIn(dir.path()).empty());
    }
}

} // namespace
} // namespace vorb::test
