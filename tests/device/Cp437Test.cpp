// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Cp437.h"

#include <gtest/gtest.h>

namespace vorb {
namespace {

// A key script takes a text whole or refuses it.
TEST(Cp437, WholeTextOrNothing) {
    EXPECT_EQ(cp437FromUtf8("a\xC3\xA9\xE2\x96\x91"), "a\x82\xB0"); // a é ░
    EXPECT_EQ(cp437FromUtf8(""), "");
    EXPECT_EQ(cp437FromUtf8("\xE2\x82\xAC"), std::nullopt); // € is not in the code page
    EXPECT_EQ(cp437FromUtf8("\xFF"), std::nullopt);
    EXPECT_EQ(cp437FromUtf8("\n"), std::nullopt);

    std::string out;
    EXPECT_EQ(appendCp437("ab\xE2\x82\xAC"
                          "c",
                          out),
              TextFault::notInCodePage);
    EXPECT_EQ(out, "ab");
    out.clear();
    EXPECT_EQ(appendCp437("a\xC3", out), TextFault::invalidUtf8);
    EXPECT_EQ(out, "a");
}

// Typed text keeps every character it can show and drops the rest, and a bad
// byte never swallows the character after it.
TEST(Cp437, TypedTextDropsWhatItCannotShow) {
    struct Case {
        const char* name;
        std::string_view utf8;
        std::string_view cp437;
    };
    const Case cases[] = {
        {"plain", "a1 ", "a1 "},
        {"two and three bytes", "\xC3\xA9\xE2\x96\x91", "\x82\xB0"},
        {"not in the code page",
         "a\xE2\x82\xAC"
         "b",
         "ab"},
        {"a lone continuation byte",
         "a\x80"
         "b",
         "ab"},
        {"a lead byte cut short before a character",
         "\xE2\x96"
         "b",
         "b"},
        {"a lead byte at the end", "a\xC3", "a"},
        {"overlong",
         "\xC0\xAF"
         "a\xE0\x80\xAF",
         "a"},
        {"surrogate",
         "\xED\xA0\x80"
         "a",
         "a"},
        {"beyond U+10FFFF",
         "\xF4\x90\x80\x80"
         "a",
         "a"},
        {"a control character",
         "\t"
         "a",
         "a"},
        {"four bytes, not in the code page",
         "\xF0\x9F\x98\x80"
         "a",
         "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typedCp437(c.utf8), c.cp437) << c.name;
    }
}

TEST(Cp437, TakeUtf8TakesOneSequenceOrOneByte) {
    std::string_view text = "\xE2\x96\x91"
                            "\xC3"
                            "a";
    EXPECT_EQ(takeUtf8(text), U'\u2591');
    EXPECT_EQ(text, "\xC3"
                    "a");
    EXPECT_EQ(takeUtf8(text), std::nullopt);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(takeUtf8(text), U'a');
    EXPECT_TRUE(text.empty());
}

} // namespace
} // namespace vorb
