// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What the program needs from the machine it runs on: a place to show the
// frame, a source of key events and a bell. The SDL window and the headless
// driver implement it; nothing above this interface knows either of them.
#include "device/KeyCode.h"

#include <cstdint>
#include <optional>

namespace vorb {

class Screen;

struct KeyEvent {
    enum class Kind {
        key,      // a key with a KeyCode, for the keyboard queue
        barePress // a key press that queues nothing (Shift, Ctrl or Alt alone)
    };
    Kind kind = Kind::key;
    KeyCode code;

    static constexpr KeyEvent key(KeyCode c) { return KeyEvent{Kind::key, c}; }
    static constexpr KeyEvent character(std::uint8_t c) { return key(KeyCode::character(c)); }
    static constexpr KeyEvent extended(std::uint8_t scanCode) {
        return key(KeyCode::extended(scanCode));
    }
    static constexpr KeyEvent bare() { return KeyEvent{Kind::barePress, KeyCode::none()}; }
};

class Platform {
public:
    virtual ~Platform() = default;
    // Show the frame, resolved through its current palette.
    virtual void present(const Screen& screen) = 0;
    // A key event that has already happened, if any; never waits.
    virtual std::optional<KeyEvent> pollKeyEvent() = 0;
    // Sleeps until the next key event and returns it.
    virtual KeyEvent waitKeyEvent() = 0;
    virtual void bell() = 0;
};

} // namespace vorb
