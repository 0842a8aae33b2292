// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/KeyCode.h"

#include <gtest/gtest.h>

namespace vorb {
namespace {

using scan::With;

// Checks key codes against literal numbers, then the two ways of testing a pressed key, by code
// and by text. The function key cases sit at the ends of each run: codes rise by one from F1 to
// F10 (59 to 68 alone), while F11 and F12 continue at 133, two codes per modifier.
TEST(ScanCodes, FunctionKeysAloneAndWithEachModifier) {
    struct Case {
        int number;
        With with;
        int code;
    };
    const Case cases[] = {
        {1, With::alone, 59}, {10, With::alone, 68}, {11, With::alone, 133}, {12, With::alone, 134},
        {1, With::shift, 84}, {10, With::shift, 93}, {11, With::shift, 135}, {12, With::shift, 136},
        {1, With::ctrl, 94},  {10, With::ctrl, 103}, {11, With::ctrl, 137},  {12, With::ctrl, 138},
        {1, With::alt, 104},  {10, With::alt, 113},  {11, With::alt, 139},   {12, With::alt, 140},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan::functionKey(c.number, c.with), c.code)
            << "F" << c.number << " with " << static_cast<int>(c.with);
    }
    EXPECT_EQ(scan::F7, 65);
}

TEST(ScanCodes, AltLettersFollowTheLetterRows) {
    // The PC keyboard's codes for Alt+a to Alt+z.
    constexpr int kAltLetterCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    // The table is indexed by distance from 'a', so 'c' reads entry 2, code 46.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        EXPECT_EQ(scan::altLetter(letter), kAltLetterCodes[letter - 'a']) << letter;
    }
    // A character outside a to z gives no code instead of a wrong one.
    EXPECT_EQ(scan::altLetter('1'), std::nullopt);
}

TEST(KeyCode, TestsByCodeAndByText) {
    constexpr KeyCode f7 = KeyCode::extended(scan::F7);
    constexpr KeyCode capitalA = KeyCode::character('A'); // 'A' is 65, F7's scan code
    static_assert(keyMatches(KeyTest::byCode, scan::F7, f7));
    // A test by code also accepts a plain character whose byte equals the code; a test by text
    // does not accept an extended key.
    EXPECT_TRUE(keyMatches(KeyTest::byCode, scan::F7, capitalA));
    EXPECT_FALSE(keyMatches(KeyTest::byText, 'A', f7));
    EXPECT_TRUE(keyMatches(KeyTest::byText, 'A', capitalA));
    // No key matches nothing, not even code 0 or the zero character.
    EXPECT_FALSE(keyMatches(KeyTest::byCode, 0, KeyCode::none()));
    EXPECT_FALSE(keyMatches(KeyTest::byText, '\0', KeyCode::none()));
}

} // namespace
} // namespace vorb
