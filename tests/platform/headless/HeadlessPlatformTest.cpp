// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/HeadlessPlatform.h"

#include "platform/headless/Watchdog.h"

#include <gtest/gtest.h>
#include <sstream>
#include <type_traits>

namespace vorb {
namespace {

// Plays key scripts through the headless platform and checks when each key arrives, how the end of
// the script is signalled, and what the bell and the watchdog see. A wait starts the next
// delivery, while a poll hands out just what an earlier delivery left over, so the order of waits
// and polls in a test decides what each call returns.
KeyEvent character(char c) {
    return KeyEvent::character(static_cast<std::uint8_t>(c));
}

void expectEvent(const std::optional<KeyEvent>& got, const KeyEvent& expected) {
    // Stops before the empty optional is read. It leaves this helper alone, so the calling test
    // carries on.
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->kind, expected.kind);
    EXPECT_EQ(got->code, expected.code);
}

TEST(HeadlessPlatform, PressesEachKeyOnlyWhenTheProgramWaits) {
    std::ostringstream errors;
    HeadlessPlatform platform(parseKeyScript(R"("a" { "bc" F1 } Shift)"), errors);

    EXPECT_FALSE(platform.pollKeyEvent()) << "a poll must not start the next delivery";
    expectEvent(platform.waitKeyEvent(), character('a'));
    EXPECT_FALSE(platform.pollKeyEvent());

    // A group arrives at once: its first key ends the wait, the others are
    // there for the polls that follow.
    expectEvent(platform.waitKeyEvent(), character('b'));
    expectEvent(platform.pollKeyEvent(), character('c'));
    // A wait also takes what is left of a group before it starts a new delivery, so F1 comes here
    // and Shift with the next wait.
    expectEvent(platform.waitKeyEvent(), KeyEvent::extended(scan::F1));
    EXPECT_FALSE(platform.pollKeyEvent());

    expectEvent(platform.waitKeyEvent(), KeyEvent::bare());
    // True as soon as the last key is handed out, before any wait has thrown.
    EXPECT_TRUE(platform.scriptUsedUp());
    EXPECT_THROW(platform.waitKeyEvent(), ScriptFinished);
    EXPECT_THROW(platform.waitKeyEvent(), ScriptFinished);
    EXPECT_FALSE(platform.pollKeyEvent());
    EXPECT_EQ(errors.str(), "");
}

// Script finished gets past the programs failure handling.
TEST(HeadlessPlatform, ScriptFinishedPassesFailureHandling) {
    // A handler for std::exception would otherwise swallow the end of the script and let the
    // program run on.
    static_assert(!std::is_base_of_v<std::exception, ScriptFinished>);
    HeadlessPlatform platform(KeyScript{});
    auto programWaitingForKey = [&] {
        try {
            platform.waitKeyEvent();
        } catch (const std::exception&) {
            ADD_FAILURE() << "caught as a failure of the program";
        }
    };
    EXPECT_THROW(programWaitingForKey(), ScriptFinished);
}

TEST(HeadlessPlatform, EachBellIsALineOnTheErrorStream) {
    std::ostringstream errors;
    HeadlessPlatform platform(KeyScript{}, errors);
    platform.bell();
    platform.bell();
    EXPECT_EQ(errors.str(), "bell\nbell\n");
}

TEST(HeadlessPlatform, KeyboardReadsKeepTheWatchdogQuiet) {
    // Atomic because the watchdog's handler may set it from another thread. It is declared before
    // the watchdog so that it outlives the handler that refers to it.
    std::atomic<bool> stalled = false;
    Watchdog watchdog(std::chrono::milliseconds(300), [&] { stalled = true; });
    // Builds one quoted string of 200 keys. The loop lasts 900 ms, three times the timeout, with
    // at least 5 ms a pass: about 180 passes, half of them waits, so some 90 keys are used and the
    // script does not run out.
    HeadlessPlatform platform(parseKeyScript(std::string(200, 'x').insert(0, "\"") + "\""),
                              std::cerr, &watchdog);
    const auto end = Watchdog::Clock::now() + std::chrono::milliseconds(900);
    for (int i = 0; Watchdog::Clock::now() < end; ++i) {
        if (i % 2 == 0) {
            platform.pollKeyEvent();
        } else {
            platform.waitKeyEvent();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(stalled);
}

} // namespace
} // namespace vorb
