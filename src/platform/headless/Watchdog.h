// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Stops a scripted run that has stopped reading the keyboard: a program that
// computes for ever would otherwise hang the batch job or the test that
// started it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vorb {

class Watchdog {
public:
    using Clock = std::chrono::steady_clock;

    // Calls onStall, once and on the watchdog's own thread, when kick() has
    // not been called for the timeout since construction or the last kick.
    Watchdog(Clock::duration timeout, std::function<void()> onStall);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Cheap enough for a key poll in a tight loop.
    void kick() noexcept { lastKick_.store(Clock::now().time_since_epoch().count()); }

private:
    void watch();

    const Clock::duration timeout_;
    const std::function<void()> onStall_;
    std::atomic<Clock::rep> lastKick_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::thread thread_;
};

// The driver's stall handler: says so on standard error and ends the process
// at once with exit status 3.
[[noreturn]] void stopStalledProgram(Watchdog::Clock::duration timeout);

} // namespace vorb
