// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Keyboard.h"

#include "device/Screen.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace vorb {
namespace {

TEST(KeyboardTest, ReadKeyNeverWaitsAndReturnsQueuedKeysInOrder) {
    test::ScriptedPlatform platform;
    Screen screen;
    Keyboard keyboard(platform, screen);
    platform.type(KeyEvent::character('z')); // not pressed yet
    EXPECT_TRUE(keyboard.readKey().empty());

    platform.pending = {KeyEvent::character('A'), KeyEvent::bare(), KeyEvent::extended(scan::F7)};
    const KeyCode a = keyboard.readKey();
    EXPECT_EQ(a.length, 1);
    EXPECT_EQ(a.bytes[0], 'A');
    const KeyCode f7 = keyboard.readKey();
    EXPECT_EQ(f7.length, 2);
    EXPECT_EQ(f7.bytes[0], 0);
    EXPECT_EQ(f7.bytes[1], 65);
    EXPECT_TRUE(keyboard.readKey().empty()); // the bare Shift queued nothing
}

TEST(KeyboardTest, WaitForKeyEndsOnANewPressAndLeavesItQueued) {
    test::ScriptedPlatform platform;
    Screen screen;
    Keyboard keyboard(platform, screen);
    platform.pending = {KeyEvent::character('a')}; // before the call
    platform.type(KeyEvent::character('b'));
    keyboard.waitForKey();
    EXPECT_TRUE(platform.script.empty()); // it waited for 'b'
    EXPECT_EQ(keyboard.readKey(), KeyCode::character('a'));
    EXPECT_EQ(keyboard.readKey(), KeyCode::character('b'));

    platform.type(KeyEvent::bare()); // Shift alone ends the wait too
    keyboard.waitForKey();
    EXPECT_TRUE(keyboard.readKey().empty());
    EXPECT_GE(platform.presents, 2); // the frame is shown before each wait
}

TEST(KeyboardTest, NextKeySleepsPastBarePresses) {
    test::ScriptedPlatform platform;
    Screen screen;
    Keyboard keyboard(platform, screen);
    platform.type(KeyEvent::bare());
    platform.type(KeyEvent::character('q'));
    EXPECT_EQ(keyboard.nextKey(), KeyCode::character('q'));
}

} // namespace
} // namespace vorb
