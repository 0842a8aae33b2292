// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A platform for device tests: key events handed out from a list, frames and
// bells counted.
#include "device/Platform.h"

#include <deque>

namespace vorb::test {

struct NoMoreKeys {};

class FakePlatform : public Platform {
public:
    void present(const Screen&) override { ++presents; }
    std::optional<KeyEvent> pollKeyEvent() override {
        if (pending.empty()) return std::nullopt;
        KeyEvent e = pending.front();
        pending.pop_front();
        return e;
    }
    KeyEvent waitKeyEvent() override {
        if (script.empty()) throw NoMoreKeys{};
        KeyEvent e = script.front();
        script.pop_front();
        return e;
    }
    void bell() override { ++bells; }

    void type(KeyEvent e) { script.push_back(e); }
    void typeText(const char* text) {
        for (; *text; ++text)
            type(KeyEvent::key(KeyCode::character(static_cast<std::uint8_t>(*text))));
    }

    std::deque<KeyEvent> script;  // delivered one at a time, when the program waits
    std::deque<KeyEvent> pending; // already pressed: seen by a poll
    int presents = 0;
    int bells = 0;
};

} // namespace vorb::test
