// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/Watchdog.h"

#include "base/ExitStatus.h"

#include <string>
#include <unistd.h>

namespace vorb {

Watchdog::Watchdog(Clock::duration timeout, std::function<void()> onStall)
    : timeout_(timeout), onStall_(std::move(onStall)),
      lastKick_(Clock::now().time_since_epoch().count()), thread_([this] { watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    thread_.join();
}

void Watchdog::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const Clock::time_point deadline{Clock::duration(lastKick_.load()) + timeout_};
        if (Clock::now() >= deadline) {
            lock.unlock();
            onStall_();
            return;
        }
        stopRequested_.wait_until(lock, deadline, [this] { return stopping_; });
    }
}

void stopStalledProgram(Watchdog::Clock::duration timeout) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    const std::string span =
        ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
    const std::string message =
        "vorb-headless: the program ran for " + span + " without reading the keyboard; stopped\n";
    // The main thread is busy in the program and may hold the stream locks,
    // so the message goes straight to the file descriptor.
    [[maybe_unused]] const ssize_t written = ::write(2, message.data(), message.size());
    ::_exit(kExitStalled);
}

} // namespace vorb
