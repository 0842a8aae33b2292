// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Where the program asks Xlib to keep its compiled Compose table.
#include "platform/sdl/ComposeCache.h"

#include <gtest/gtest.h>

namespace vorb {
namespace {

TEST(ComposeCache, DirectoryFromTheEnvironment) {
    struct Case {
        const char* xcomposeCache;
        const char* xdgCacheHome;
        const char* home;
        bool root;
        const char* expected; // null: the program names none
    };
    const Case cases[] = {
        {nullptr, "/cache", "/home/u", false, "/cache/vorb/compose"},
        {nullptr, nullptr, "/home/u", false, "/home/u/.cache/vorb/compose"},
        {nullptr, "", "/home/u", false, "/home/u/.cache/vorb/compose"},
        // A relative XDG_CACHE_HOME is to be ignored, as the base directory
        // rules say.
        {nullptr, "cache", "/home/u", false, "/home/u/.cache/vorb/compose"},
        {nullptr, "cache", "home", false, nullptr},
        {nullptr, nullptr, nullptr, false, nullptr},
        // The user's own choice stands, even an empty one.
        {"/mine", "/cache", "/home/u", false, nullptr},
        {"", "/cache", "/home/u", false, nullptr},
        // Xlib keeps no cache of the user's for root.
        {nullptr, "/cache", "/root", true, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::filesystem::path> got =
            composeCacheDirectory(c.xcomposeCache, c.xdgCacheHome, c.home, c.root);
        const auto describe = [](const char* v) { return v ? '"' + std::string(v) + '"' : "unset"; };
        SCOPED_TRACE("XCOMPOSECACHE " + describe(c.xcomposeCache) + ", XDG_CACHE_HOME " +
                     describe(c.xdgCacheHome) + ", HOME " + describe(c.home) +
                     (c.root ? ", root" : ""));
        if (c.expected) {
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got);
        }
    }
}

} // namespace
} // namespace vorb
