// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Where `vorb --user-state` keeps the saved inputs, from the environment.
#include "platform/sdl/UserStateDirectory.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vorb {
namespace {

TEST(UserStateDirectory, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdgStateHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/state", "/home/u", "/state/vorb"},
        {nullptr, "/home/u", "/home/u/.local/state/vorb"},
        {"", "/home/u", "/home/u/.local/state/vorb"},
        // A relative XDG_STATE_HOME is to be ignored, not taken from the
        // directory the program happens to start in.
        {"state", "/home/u", "/home/u/.local/state/vorb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userStateDirectory(c.xdgStateHome, c.home), c.expected)
            << (c.xdgStateHome ? c.xdgStateHome : "(unset)");
    }
}

TEST(UserStateDirectory, RefusesWhenNothingNamesAnAbsoluteDirectory) {
    EXPECT_THROW(userStateDirectory(nullptr, nullptr), UserStateUnavailable);
    EXPECT_THROW(userStateDirectory("state", "home"), UserStateUnavailable);
}

// Sets an environment value for one test and puts the old one back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserStateDirectory, IsMadeWithItsParents) {
    const test::TempDir dir;
    const ScopedEnv state("XDG_STATE_HOME", (dir / "a" / "b").string());
    EXPECT_EQ(makeUserStateDirectory(), dir / "a" / "b" / "vorb");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "vorb"));
    EXPECT_EQ(makeUserStateDirectory(), dir / "a" / "b" / "vorb") << "an existing one is fine";
}

TEST(UserStateDirectory, ThatCannotBeMadeIsNamedInTheFailure) {
    const test::TempDir dir;
    dir.write("file", "");
    const ScopedEnv state("XDG_STATE_HOME", (dir / "file").string());
    try {
        makeUserStateDirectory();
        FAIL() << "a file stands where the directory should be";
    } catch (const UserStateUnavailable& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "file" / "vorb").string()), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace vorb
