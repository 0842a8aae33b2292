// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// SIGINT and SIGTERM end the program the way closing the window does: the
// inputs are saved first. No signal handler runs: the signals are blocked in
// every thread and taken by one thread of their own with sigwait, which posts
// SDL's quit event, so nothing unsafe happens in a signal context.
#include <atomic>
#include <thread>

namespace vorb {

// Blocks SIGINT and SIGTERM for this thread and every thread started after.
// Call it first thing in main, before SDL starts any thread.
void blockQuitSignals();

class QuitSignalWatcher {
public:
    // Starts the waiting thread; SDL's events must be running.
    QuitSignalWatcher();
    ~QuitSignalWatcher();
    QuitSignalWatcher(const QuitSignalWatcher&) = delete;
    QuitSignalWatcher& operator=(const QuitSignalWatcher&) = delete;

private:
    void watch();

    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace vorb
