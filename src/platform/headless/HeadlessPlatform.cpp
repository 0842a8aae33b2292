// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/headless/HeadlessPlatform.h"

#include "platform/headless/Watchdog.h"

namespace vorb {

// The stream and the watchdog are borrowed, so both must outlive this object.
HeadlessPlatform::HeadlessPlatform(KeyScript script, std::ostream& errors, Watchdog* watchdog)
    : script_(std::move(script)), errors_(errors), watchdog_(watchdog) {}

std::optional<KeyEvent> HeadlessPlatform::pollKeyEvent() {
    kickWatchdog();
    if (pending_.empty()) return std::nullopt;
    const KeyEvent event = pending_.front();
    pending_.pop_front();
    return event;
}

KeyEvent HeadlessPlatform::waitKeyEvent() {
    kickWatchdog();
    // A loop rather than a single test, because a delivery may be empty and is then passed over.
    while (pending_.empty()) {
        if (next_ == script_.size()) throw ScriptFinished{};
        const KeyDelivery& delivery = script_[next_++];
        pending_.assign(delivery.begin(), delivery.end());
    }
    // pending_ holds at least one event here, so the poll returns a value; it also kicks the
    // watchdog again.
    return *pollKeyEvent();
}

void HeadlessPlatform::bell() {
    errors_ << "bell" << std::endl;
}

void HeadlessPlatform::kickWatchdog() {
    if (watchdog_ != nullptr) watchdog_->kick();
}

} // namespace vorb
