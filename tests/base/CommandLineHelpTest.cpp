// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The refusal texts every program shares, and the one way a failure ends a
// program.
#include "base/CommandLineHelp.h"

#include "base/ExitStatus.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorb {
namespace {

TEST(CommandLineHelp, TheOptionProbablyMeant) {
    const std::vector<std::string> known = {"--fo",   "--fx",    "--r1",   "--r2",    "--q",
                                            "--json", "--spice", "--plot", "--sweep", "-h"};
    const struct {
        const char* typed;
        std::optional<std::string> meant;
    } cases[] = {
        {"--fo0", "--fo"},          // one letter too many
        {"--jsn", "--json"},        // one left out
        {"--spcie", "--spice"},     // two swapped
        {"--plto=a.png", "--plot"}, // the value is no part of the name
        {"-fo", "--fo"},            // one dash short
        {"--swep", "--sweep"},
        {"--r3", std::nullopt}, // as near --r1 as --r2: no guess
        {"--fo", std::nullopt}, // no slip
        {"--bogus", std::nullopt},
        {"--", std::nullopt},
        {"--qq", "--q"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(likelyMeant(c.typed, known), c.meant) << c.typed;
}

TEST(CommandLineHelp, ARefusalIsOneLineWithThePointerToHelp) {
    EXPECT_EQ(oneLine("two\nlines\r\n  "), "two lines");
}

// What an argument holds reaches the terminal only as text: control
// characters and bytes that are no UTF-8 escaped, letters of any script kept,
// and a huge value cut in the middle so that the reason at the end stays.
TEST(CommandLineHelp, ALineShowsNoControlCharacters) {
    const struct {
        std::string text, line;
    } cases[] = {
        {"--fo: '\x1b[2J\x1b]0;owned\x07' is not a number",
         "--fo: '\\x1b[2J\\x1b]0;owned\\x07' is not a number"},
        {"tab\there, NUL " + std::string(1, '\0') + ", DEL \x7f",
         "tab\\x09here, NUL \\x00, DEL \\x7f"},
        {"C1 \xc2\x9b and a stray \x9b and cut \xe2\x82",
         "C1 \\xc2\\x9b and a stray \\x9b and cut \\xe2\\x82"},
        {"ohm \xce\xa9, \xc2\xb5H, \xe2\x82\xac, \xf0\x9f\x93\xa1",
         "ohm \xce\xa9, \xc2\xb5H, \xe2\x82\xac, \xf0\x9f\x93\xa1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oneLine(c.text), c.line);

    const std::string huge =
        "--fo: '" + std::string(1 << 20, '7') + "' lies beyond the float range";
    const std::string cut = oneLine(huge);
    EXPECT_LE(cut.size(), 1030u);
    EXPECT_TRUE(cut.starts_with("--fo: '777"));
    EXPECT_TRUE(cut.ends_with("777' lies beyond the float range"));
    EXPECT_NE(cut.find(" bytes left out] "), std::string::npos);
    EXPECT_EQ(refusalLine("vorb", "no such option\n"), "vorb: no such option (see vorb --help)");
}

// What each kind of failure ends the program with.
TEST(ExitStatus, OneLineAndTheStatusOfTheFailure) {
    const struct {
        const char* name;
        std::function<void()> fail;
        int status;
        const char* line;
    } cases[] = {
        {"bad input", [] { throw BadInput("--fo: must be above 0 MHz"); }, kExitBadInput,
         "prog: --fo: must be above 0 MHz\n"},
        {"a run-time error", [] { throw std::runtime_error("drawing failed:\nno memory"); },
         kExitFailure, "prog: drawing failed: no memory\n"},
        {"an invalid argument", [] { throw std::invalid_argument("a sweep needs 2 points"); },
         kExitFailure, "prog: a sweep needs 2 points\n"},
        {"no memory", [] { throw std::bad_alloc(); }, kExitFailure, "prog: out of memory\n"},
        {"no exception type at all", [] { throw 42; }, kExitFailure,
         "prog: failed for an unknown reason\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        int status = -1;
        try {
            c.fail();
        } catch (...) {
            status = reportFailure("prog", err);
        }
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(err.str(), c.line) << c.name;
    }
}

} // namespace
} // namespace vorb
