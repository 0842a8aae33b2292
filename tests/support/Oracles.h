// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The outside tools some tests check the program against (ngspice, libxml2,
// pdftoppm): a test whose tool is missing is skipped, unless the environment
// has VORB_REQUIRE_ORACLES=1 (CI sets it), which makes it a failure.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace vorb::test {

inline bool oraclesRequired() {
    const char* required = std::getenv("VORB_REQUIRE_ORACLES");
    return required != nullptr && std::string_view(required) == "1";
}

// Whether a program of that name is on PATH and may be run.
inline bool onPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        const std::filesystem::path file = std::filesystem::path(dir.empty() ? "." : dir) / program;
        if (::access(file.c_str(), X_OK) == 0) return true;
    }
    return false;
}

} // namespace vorb::test

// Ends the test at once when `available` is false: skipped, or failed when
// the tools are required. `what` names the missing tool.
#define VORB_NEED_ORACLE(available, what)                                                          \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (::vorb::test::oraclesRequired())                                                   \
                FAIL() << (what) << " is missing, and VORB_REQUIRE_ORACLES=1 demands it";          \
            GTEST_SKIP() << (what) << " is missing";                                               \
        }                                                                                          \
    } while (false)
