// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The platform of the tests, fuzz targets and benchmarks that run the device
// or the program in their own process: key events handed out from a script,
// frames and bells counted.
#include "device/Platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace vorb::test {

// Thrown by a wait for a key when the script is used up and nothing is set to
// come after it.
struct NoMoreKeys {};

class ScriptedPlatform final : public Platform {
public:
    void present(const Screen&) override {
        ++presents;
        if (onPresent) onPresent();
    }
    std::optional<KeyEvent> pollKeyEvent() override {
        if (pending.empty()) return std::nullopt;
        const KeyEvent e = pending.front();
        pending.pop_front();
        return e;
    }
    KeyEvent waitKeyEvent() override {
        if (script.empty()) {
            if (afterScript) return afterScript();
            throw NoMoreKeys{};
        }
        const KeyEvent e = script.front();
        script.pop_front();
        return e;
    }
    void bell() override { ++bells; }

    void type(KeyEvent e) { script.push_back(e); }
    void press(KeyCode code) { type(KeyEvent::key(code)); }
    void typeText(const char* text) {
        for (; *text; ++text)
            press(KeyCode::character(static_cast<std::uint8_t>(*text)));
    }

    std::deque<KeyEvent> script;  // delivered one at a time, when the program waits
    std::deque<KeyEvent> pending; // already pressed: seen by a poll
    // Where the keys come from once the script is used up (a benchmark's
    // loop, a fuzz target's finding); unset, the wait throws NoMoreKeys.
    std::function<KeyEvent()> afterScript;
    // Called after each frame is counted.
    std::function<void()> onPresent;
    int presents = 0;
    int bells = 0;
};

} // namespace vorb::test
