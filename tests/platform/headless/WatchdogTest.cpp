// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/Watchdog.h"

#include <future>
#include <gtest/gtest.h>

namespace vorb {
namespace {

using namespace std::chrono_literals;

// Checks that the watchdog reports a stall once after its timeout, that kicks delay it, that
// destroying it ends it promptly, and that the stall exit has its status and message. Promises
// carry the stall from the handler to the waiting test.
TEST(Watchdog, CallsTheStallHandlerOnceWhenNotKicked) {
    std::promise<void> stalled;
    int calls = 0;
    Watchdog watchdog(50ms, [&] {
        // A second set_value would throw, so later calls are just counted and show up in the check
        // below.
        if (++calls == 1) stalled.set_value();
    });
    ASSERT_EQ(stalled.get_future().wait_for(5s), std::future_status::ready);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls, 1);
}

TEST(Watchdog, KicksPutOffTheStall) {
    std::promise<void> stall;
    std::future<void> stalled = stall.get_future();
    Watchdog watchdog(300ms, [&] { stall.set_value(); });
    // 180 kicks 5 ms apart take at least 900 ms, three times the timeout.
    for (int i = 0; i < 180; ++i) {
        watchdog.kick();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(stalled.wait_for(0s), std::future_status::timeout);
    // With the kicks over, the stall must still come.
    EXPECT_EQ(stalled.wait_for(5s), std::future_status::ready);
}

TEST(Watchdog, StopsAtOnceWhenDestroyedBeforeTheTimeout) {
    const auto start = Watchdog::Clock::now();
    {
        Watchdog watchdog(1h, [] { ADD_FAILURE() << "stalled"; });
        // Gives the watchdog time to begin its one-hour wait, which the destructor then has to cut
        // short.
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_LT(Watchdog::Clock::now() - start, 2s);
}

TEST(WatchdogDeathTest, StalledProgramExitsWithStatus3AndAMessage) {
    // This style runs the test program afresh for the child instead of relying on a bare fork,
    // which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Watchdog watchdog(20ms, [] { stopStalledProgram(20ms); });
            std::this_thread::sleep_for(30s);
        },
        testing::ExitedWithCode(3), "ran for 20 ms without reading the keyboard");
    EXPECT_EXIT(stopStalledProgram(10s), testing::ExitedWithCode(3),
                "ran for 10 seconds without reading the keyboard");
}

} // namespace
} // namespace vorb
