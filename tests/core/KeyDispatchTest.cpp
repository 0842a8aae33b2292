// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "core/KeyDispatch.h"

#include "core/InputEntry.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace vorb {
namespace {

// Checks findKeyBinding, which turns a key code into a row holding an action, a match kind and
// what the program does next. The tests build extended keys from scan codes, and plain characters
// with this helper, whose cast keeps the code within 0 to 255 even where char is signed. Rows are
// compared by address, so two keys count as sharing a row only when the lookup returns the same
// pointer.
KeyCode ch(char c) {
    return KeyCode::character(static_cast<std::uint8_t>(c));
}

TEST(KeyDispatchTest, ExtendedKeysAndTheirLookAlikeCharactersShareARow) {
    // Each character's ASCII code equals the scan code it is paired with: F1 is scan code 59,
    // which is also ';'.
    const std::pair<std::uint8_t, char> cases[] = {
        {scan::F7, 'A'},    {scan::F1, ';'},   {scan::F2, '<'},  {scan::F9, 'C'},
        {scan::PgUp, 'I'},  {scan::PgDn, 'Q'}, {scan::Ins, 'R'}, {scan::Del, 'S'},
        {scan::Right, 'M'}, {scan::Left, 'K'}, {scan::Up, 'H'},  {scan::Down, 'P'},
    };
    std::set<const KeyBinding*> rows;
    for (const auto& [code, lookAlike] : cases) {
        const KeyBinding* binding = findKeyBinding(KeyCode::extended(code));
        ASSERT_NE(binding, nullptr) << int(code);
        EXPECT_EQ(findKeyBinding(ch(lookAlike)), binding) << lookAlike;
        // insert reports false for a pointer already in the set, so this fails if two of the
        // twelve extended keys land on one row.
        EXPECT_TRUE(rows.insert(binding).second) << "a row of its own: " << int(code);
    }
}

TEST(KeyDispatchTest, TuningKeysActThroughTheInputEntry) {
    const std::pair<KeyCode, KeyAction> cases[] = {
        {KeyCode::extended(scan::PgUp), raiseQ1},
        {KeyCode::extended(scan::PgDn), lowerQ1},
        {KeyCode::extended(scan::Right), raiseFx},
        {KeyCode::extended(scan::Left), lowerFx},
        {ch('m'), enterMinQMode},
    };
    for (const auto& [key, action] : cases)
        EXPECT_EQ(findKeyBinding(key)->action, action) << key.lastCode();
    // The exit key and the space bar only end or recalculate.
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F7))->action, nullptr);
    // The action may be null in a valid row, so callers must test it before calling through it.
    EXPECT_EQ(findKeyBinding(ch(' '))->action, nullptr);
}

// Letters digits and space match by whole text case sensitively.
TEST(KeyDispatchTest, CharactersMatchCaseSensitively) {
    // f and o both prompt for fo; every other key has an action of its own.
    ASSERT_NE(findKeyBinding(ch('o')), nullptr);
    EXPECT_EQ(findKeyBinding(ch('o'))->action, findKeyBinding(ch('f'))->action);
    std::set<KeyAction> actions;
    for (char c : {'f', 'x', '1', '2', 'q', 'm'}) {
        const KeyBinding* binding = findKeyBinding(ch(c));
        ASSERT_NE(binding, nullptr) << c;
        EXPECT_EQ(binding->test, KeyTest::byText) << c;
        EXPECT_NE(binding->action, nullptr) << c;
        EXPECT_TRUE(actions.insert(binding->action).second) << c;
    }

    // Among these are lower-case forms of look-alikes, such as 'a' for F7's 'A', and capitals of
    // bound letters. 'm' and 'q' can't be listed: they have rows of their own, apart from those
    // 'M' and 'Q' share with Right and PgDn.
    for (char c : {'a', 'i', 'k', 'p', 'r', 's', 'F', 'O', 'X', 'c', 'h', '3', '0', 'z'}) {
        EXPECT_EQ(findKeyBinding(ch(c)), nullptr) << c;
    }
    // An extended key whose scan code is a letter's code is not that letter.
    EXPECT_EQ(findKeyBinding(KeyCode::extended('f')), nullptr);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F3)), nullptr);
    EXPECT_EQ(findKeyBinding(KeyCode::none()), nullptr);
}

TEST(KeyDispatchTest, WhatFollowsEachKind) {
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F7))->then, KeyThen::end);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F1))->then, KeyThen::fullRedraw);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F9))->then, KeyThen::fullRedraw);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::F2))->then, KeyThen::keyLoop);
    EXPECT_EQ(findKeyBinding(KeyCode::extended(scan::Up))->then, KeyThen::keyLoop);
    EXPECT_EQ(findKeyBinding(ch('x'))->then, KeyThen::fromTerminations);
    EXPECT_EQ(findKeyBinding(ch('m'))->then, KeyThen::fromMinimumQ);
    // Space has no action, yet it still leads to a recalculation through this field alone.
    EXPECT_EQ(findKeyBinding(ch(' '))->then, KeyThen::fromDesign);
}

} // namespace
} // namespace vorb
