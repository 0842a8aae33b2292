// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The platform of the headless driver: the keyboard plays a key script, the
// bell is a line of text, and the frame stays in memory for the screenshot.
#include "device/Platform.h"
#include "platform/keyscript/KeyScript.h"

#include <deque>
#include <iostream>

namespace vorb {

class Watchdog;

// Thrown when the program waits for a key and the script has none left. It is
// deliberately no std::exception, so no failure handling in the program can
// take it for one of its own; only the driver catches it.
struct ScriptFinished {};

class HeadlessPlatform final : public Platform {
public:
    // Bells go to `errors`; every key poll or wait kicks the watchdog, if any.
    explicit HeadlessPlatform(KeyScript script, std::ostream& errors = std::cerr,
                              Watchdog* watchdog = nullptr);

    void present(const Screen&) override {}
    // Only the rest of a group already delivered: the user presses the next
    // key when the program waits for one, never while it polls.
    std::optional<KeyEvent> pollKeyEvent() override;
    // The next key of the group under way, else the first key of the next
    // delivery; throws ScriptFinished when there is none.
    KeyEvent waitKeyEvent() override;
    void bell() override;

    bool scriptUsedUp() const { return pending_.empty() && next_ == script_.size(); }

private:
    void kickWatchdog();

    KeyScript script_;
    std::size_t next_ = 0;
    std::deque<KeyEvent> pending_;
    std::ostream& errors_;
    Watchdog* watchdog_;
};

} // namespace vorb
