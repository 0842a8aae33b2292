// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// What the whole program does with every kind of bad vorb1.dat at the start,
// and when it cannot write the file at the exit: the defaults fo 100, fx 200,
// R1 50, R2 50, Q1 1 on the same screen as a normal start with them; a
// failed exit that does not end the program and keeps the old file.
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "calc/Inputs.h"
#include "support/Comparison.h"
#include "support/ScreenText.h"
#include "support/Session.h"
#include "support/TempDir.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace vorb {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::runSession;
using test::runSessionIn;
using test::TempDir;

constexpr const char* kDefaultRecord = "100,200,50,50,1\r\n";
constexpr const char* kUserRecord = "14,21,50,12.5,3\r\n";

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void expectInputs(const Inputs& actual, const Inputs& expected) {
    EXPECT_TRUE(sameBits(actual.fo, expected.fo)) << actual.fo << " for fo " << expected.fo;
    EXPECT_TRUE(sameBits(actual.fx, expected.fx)) << actual.fx << " for fx " << expected.fx;
    EXPECT_TRUE(sameBits(actual.R1, expected.R1)) << actual.R1 << " for R1 " << expected.R1;
    EXPECT_TRUE(sameBits(actual.R2, expected.R2)) << actual.R2 << " for R2 " << expected.R2;
    EXPECT_TRUE(sameBits(actual.Q1, expected.Q1)) << actual.Q1 << " for Q1 " << expected.Q1;
}

// The prompt line's row, where a failed save says why.
constexpr int kPromptRow = 15;
constexpr int kPromptColumn = 35;

// The screen with the prompt line's row taken from another: everything else
// must match.
Screen withPromptRowOf(Screen screen, const Screen& other) {
    for (int y = (kPromptRow - 1) * 16; y < kPromptRow * 16; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x)
            screen.setPixel(x, y, other.pixel(x, y));
    }
    return screen;
}

// A failed save shows its message at the prompt line in colour 14 and
// changes nothing else on the screen.
void expectSaveMessage(const Screen& actual, const Screen& withoutTheSave,
                       const std::string& message) {
    EXPECT_EQ(test::textAt(actual, kPromptRow, kPromptColumn, 80 - kPromptColumn + 1),
              message + std::string(80 - kPromptColumn + 1 - message.size(), ' '));
    EXPECT_EQ(test::colourAt(actual, kPromptRow, kPromptColumn), 14);
    EXPECT_TRUE(test::sameScreen(actual, withPromptRowOf(withoutTheSave, actual)));
}

// A start from a file that holds exactly the defaults.
const Screen& normalDefaultScreen() {
    static const Screen screen = runSession("", std::string(kDefaultRecord)).screen;
    return screen;
}

// What the reader makes of the bytes on its own: the values, or the defaults
// when it fails.
Inputs readOnItsOwn(const std::string& bytes) {
    TempDir dir;
    dir.write("vorb1.dat", bytes);
    Inputs inputs = DefaultInputs;
    try {
        inputs = inputsFromRecord(readSavedRecord(dir / "vorb1.dat"));
    } catch (const RuntimeFailure&) {
        return DefaultInputs;
    }
    return inputs;
}

struct UnusableFile {
    const char* name;
    std::function<void(const TempDir&)> prepare;
};

// An unusable file gives the defaults on a normal screen and the exit saves them.
TEST(SavedInputsFaultTest, UnusableFile) {
    const std::string megabytes(8 << 20, ' ');
    const std::vector<UnusableFile> cases = {
        {"missing", [](const TempDir&) {}},
        {"empty", [](const TempDir& d) { d.write("vorb1.dat", ""); }},
        {"blanks and line ends only",
         [](const TempDir& d) { d.write("vorb1.dat", "  \r\n\r\n  "); }},
        {"four values", [](const TempDir& d) { d.write("vorb1.dat", "14,21,50,12.5\r\n"); }},
        {"a value beyond the float range",
         [](const TempDir& d) { d.write("vorb1.dat", "14,21,50,12.5,3.5E+38\r\n14"); }},
        {"LF line ends", [](const TempDir& d) { d.write("vorb1.dat", "14\n21\n50\n12.5\n3\n"); }},
        {"binary bytes before the fifth value",
         [](const TempDir& d) { d.write("vorb1.dat", "\x01\xff,\x80\x00\xfe,9\x1a,1,2"s); }},
        {"megabytes of blanks", [&](const TempDir& d) { d.write("vorb1.dat", megabytes); }},
        {"a number megabytes long",
         [&](const TempDir& d) { d.write("vorb1.dat", std::string(8 << 20, '7') + ",1,1,1,1"); }},
        {"a named pipe",
         [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / "vorb1.dat").c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        const auto run = runSessionIn(dir.path(), "F7");
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(run.scriptFinished) << "the exit did not end the program";
        expectInputs(run.state.inputs, DefaultInputs);
        EXPECT_TRUE(test::sameScreen(run.screen, normalDefaultScreen()));
        EXPECT_EQ(run.savedFile, kDefaultRecord);
    }
}

// A file cut short anywhere: cut before the fifth value starts it holds too
// few values and gives the defaults; cut inside the fifth it reads the
// digits that are left, as the reader reads any number.
TEST(SavedInputsFaultTest, AFileCutShortAnywhere) {
    const std::string record = "14,21,50,12.5,3.25E+02\r\n";
    const std::size_t fifth = record.rfind(',') + 1;
    for (std::size_t length = 0; length <= record.size(); ++length) {
        const std::string cut = record.substr(0, length);
        SCOPED_TRACE("\"" + cut + "\"");
        const auto run = runSession("", cut);
        if (length <= fifth) {
            expectInputs(run.state.inputs, DefaultInputs);
            EXPECT_TRUE(test::sameScreen(run.screen, normalDefaultScreen()));
        } else {
            const std::string field = record.substr(fifth, length - fifth);
            expectInputs(run.state.inputs,
                         {14, 21, 50, 12.5f, std::strtof(field.c_str(), nullptr)});
        }
    }
}

TEST(SavedInputsFaultTest, MegabytesAroundTheValuesAreReadThrough) {
    const std::string zeros(4 << 20, '0');
    const std::string blanks(4 << 20, ' ');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"the record, then megabytes of other bytes", kUserRecord + std::string(16 << 20, '\xa5')},
        {"megabytes of leading zeros", zeros + "14," + zeros + "21,50," + zeros + "12.5,3"},
        {"megabytes of blanks between the values", "14" + blanks + "21 50 12.5" + blanks + "3"},
        {"megabytes of digits after the point", "14,21,50,12.5" + zeros + ",3." + zeros + "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runSession("", c.bytes);
        expectInputs(run.state.inputs, {14, 21, 50, 12.5f, 3});
    }
}

// Binary bytes change nothing but the values the reader finds in them: the
// program starts exactly as it does from a plain record of those values.
// Binary bytes give the values the reader finds and nothing else.
TEST(SavedInputsFaultTest, BinaryBytes) {
    std::mt19937 random(1234);
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        std::string bytes(1 + random() % 2000, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        files.push_back(bytes);
    }
    // Separators and digits among the binary bytes, so values are found.
    const std::string alphabet = "0123456789.,E-+ \r\n\t\x1a\xff\x80\0"s;
    for (int i = 0; i < 12; ++i) {
        std::string bytes(1 + random() % 200, '\0');
        for (char& b : bytes)
            b = alphabet[random() % alphabet.size()];
        files.push_back(bytes);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE("file " + std::to_string(i));
        const Inputs expected = readOnItsOwn(files[i]);
        const auto run = runSession("", files[i]);
        expectInputs(run.state.inputs, expected);
        EXPECT_TRUE(
            test::sameScreen(run.screen, runSession("", test::exactRecord(expected)).screen));
    }
}

// fo is set to 7, then the exit cannot put a file where the directory is:
// the program goes on with fo 7 and says why, and the next recalculation
// blanks the whole message.
TEST(SavedInputsFaultTest, DirectoryNamedLikeTheFile) {
    TempDir dir;
    fs::create_directory(dir / "vorb1.dat");
    const auto run = runSessionIn(dir.path(), "\"f\" \"7\" Enter F7");
    EXPECT_TRUE(run.scriptFinished) << "the program ended";
    expectInputs(run.state.inputs, {7, 200, 50, 50, 1});
    expectSaveMessage(run.screen, runSessionIn(dir.path(), "\"f\" \"7\" Enter").screen,
                      "Cannot save vorb1.dat: Is a directory");
    EXPECT_TRUE(test::sameScreen(runSessionIn(dir.path(), "\"f\" \"7\" Enter F7 Space").screen,
                                 runSessionIn(dir.path(), "\"f\" \"7\" Enter Space").screen));
    EXPECT_TRUE(fs::is_directory(dir / "vorb1.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Root reads and writes whatever the permission bits say, so these runs drop
// to an unprivileged user.
constexpr uid_t kUnprivileged = 65534;

// A file that cannot be read gives the defaults and the exit replaces it.
TEST(SavedInputsFaultTest, UnreadableFile) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    dir.write("vorb1.dat", kUserRecord);
    // Its owner, the user the program runs as, may write it but not read it.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((dir / "vorb1.dat").c_str(), kUnprivileged, kUnprivileged), 0);
    }
    fs::permissions(dir / "vorb1.dat", fs::perms::owner_write);
    const auto run = test::runHeadlessIn(dir.path(), "F7", test::RunAs::unprivileged);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    ASSERT_TRUE(run.screenshot);
    EXPECT_TRUE(test::sameScreen(test::screenFromPng(*run.screenshot), normalDefaultScreen()));
    fs::permissions(dir / "vorb1.dat", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(dir.read("vorb1.dat"), kDefaultRecord);
}

// The values are read, fo is set to 7, and F7 fails to save: the program
// goes on with the inputs as they were and says why, and the file is as it
// was, with nothing beside it.
TEST(SavedInputsFaultTest, ExitThatCannotWrite) {
    constexpr auto readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                              fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
    struct Case {
        const char* name;
        fs::perms directory, file;
    };
    const Case cases[] = {
        {"a directory that cannot be written", readOnly, fs::perms::all},
        {"a file that cannot be written", fs::perms::all, readOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("vorb1.dat", kUserRecord);
        fs::permissions(dir / "vorb1.dat", c.file);
        fs::permissions(dir.path(), c.directory);
        const auto run =
            test::runHeadlessIn(dir.path(), "\"f\" \"7\" Enter F7", test::RunAs::unprivileged);
        const auto withoutTheSave =
            test::runHeadlessIn(dir.path(), "\"f\" \"7\" Enter", test::RunAs::unprivileged);
        fs::permissions(dir.path(), fs::perms::all); // so it can be cleared away
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        ASSERT_TRUE(run.screenshot);
        ASSERT_TRUE(withoutTheSave.screenshot);
        expectSaveMessage(test::screenFromPng(*run.screenshot),
                          test::screenFromPng(*withoutTheSave.screenshot),
                          "Cannot save vorb1.dat: Permission denied");
        EXPECT_EQ(run.savedFile, kUserRecord);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "a file was left beside vorb1.dat";
    }
}

} // namespace
} // namespace vorb

namespace vorb {
namespace {

// A vorb1.dat that is a link is followed only to a regular file; the save
// says why it is refused and leaves the link, and what it leads to, as it
// was. A link that another user left in a directory anyone may write (as
// /tmp) is not followed at all, as the kernel refuses to open it.
TEST(SavedInputsFaultTest, LinksTheSaveDoesNotFollow) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> prepare;
        const char* cause;
    };
    const auto linkTo = [](const TempDir& d, const char* target) {
        fs::create_symlink(target, d / "vorb1.dat");
    };
    const Case cases[] = {
        {"a link to a device",
         [&](const TempDir& d) {
             ASSERT_EQ(::mknod((d / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
             linkTo(d, "null");
         },
         "Not a regular file"},
        {"a link to a named pipe",
         [&](const TempDir& d) {
             ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
             linkTo(d, "pipe");
         },
         "Not a regular file"},
        {"a link to a directory",
         [&](const TempDir& d) {
             fs::create_directory(d / "sub");
             linkTo(d, "sub");
         },
         "Not a regular file"},
        {"a link that leads nowhere", [&](const TempDir& d) { linkTo(d, "missing.dat"); },
         "Link leads nowhere"},
        {"a link loop",
         [&](const TempDir& d) {
             linkTo(d, "loop");
             fs::create_symlink("vorb1.dat", d / "loop");
         },
         "Too many links"},
        {"a link another user left in a shared directory",
         [&](const TempDir& d) {
             d.write("victim.dat", kUserRecord);
             linkTo(d, "victim.dat");
             fs::permissions(d.path(), fs::perms::all | fs::perms::sticky_bit);
             ASSERT_EQ(::lchown((d / "vorb1.dat").c_str(), kUnprivileged, kUnprivileged), 0);
         },
         "Permission denied"},
    };
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a device and another user's link";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.prepare(dir);
        const auto before = [&] {
            std::vector<std::pair<std::string, fs::file_type>> kinds;
            for (const auto& e : fs::directory_iterator(dir.path()))
                kinds.emplace_back(e.path().filename().string(), e.symlink_status().type());
            std::sort(kinds.begin(), kinds.end());
            return kinds;
        };
        const auto kinds = before();
        const auto run = runSessionIn(dir.path(), "\"f\" \"7\" Enter F7");
        EXPECT_TRUE(run.scriptFinished) << "the program ended";
        expectSaveMessage(run.screen, runSessionIn(dir.path(), "\"f\" \"7\" Enter").screen,
                          std::string("Cannot save vorb1.dat: ") + c.cause);
        EXPECT_EQ(before(), kinds);
        if (dir.exists("victim.dat")) {
            EXPECT_EQ(dir.read("victim.dat"), kUserRecord);
        }
    }
}

} // namespace
} // namespace vorb

namespace vorb {
namespace {

// Under a file-size limit the save fails as a full disk does: the program
// goes on (the script ends it, status 0) rather than dying of SIGXFSZ, and
// its temporary is gone.
TEST(SavedInputsFaultTest, AFileSizeLimitFailsTheSaveAlone) {
    TempDir dir;
    dir.write("keys.txt", "\"f\" \"7\" Enter F7");
    const test::ProcessResult run = test::runProcess(
        "/bin/sh",
        {"-c", "ulimit -f 0; exec \"$1\" --keys keys.txt", "sh", test::headlessProgram().string()},
        dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"keys.txt"});
}

} // namespace
} // namespace vorb
