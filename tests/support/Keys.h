// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Key events by name for in-process tests, and key sequences written as text
// and named keys: typeKeys(platform, {"12", home, ins, "3", enter}).
#include "device/KeyCode.h"
#include "device/Platform.h"
#include "support/ScriptedPlatform.h"

#include <cstdint>
#include <vector>

namespace vorb::test {

// Builds key events from character codes or scan codes and feeds them to a scripted platform. A
// list of Keys mixes text and single events; typeKeys() walks it in order, and each entry hands
// itself to the platform as one or the other.
inline KeyEvent character(int code) {
    return KeyEvent::character(static_cast<std::uint8_t>(code));
}
inline KeyEvent extended(std::uint8_t scanCode) {
    return KeyEvent::extended(scanCode);
}
// Takes a capital letter: 'C' - '@' is 3, while 'c' would give 35, the character '#'.
inline KeyEvent ctrl(char letter) {
    return character(letter - '@');
}

inline const KeyEvent enter = character(13);
inline const KeyEvent esc = character(27);
inline const KeyEvent backspace = character(8);
inline const KeyEvent tab = character(9);
inline const KeyEvent left = extended(scan::Left);
inline const KeyEvent right = extended(scan::Right);
inline const KeyEvent home = extended(scan::Home);
inline const KeyEvent end = extended(scan::End);
inline const KeyEvent ins = extended(scan::Ins);
inline const KeyEvent del = extended(scan::Del);
inline const KeyEvent ctrlLeft = extended(scan::CtrlLeft);
inline const KeyEvent ctrlRight = extended(scan::CtrlRight);
inline const KeyEvent ctrlEnd = extended(scan::CtrlEnd);

// Text or one named key.
struct Keys {
    // Both constructors are implicit so that a braced list can mix text and events. Only the
    // pointer is kept, so the text must outlive this object; a literal does.
    Keys(const char* text) : text_(text) {}
    Keys(KeyEvent event) : event_(event) {}

    void typeInto(ScriptedPlatform& platform) const {
        // A null text_ is what marks an entry as a single event.
        if (text_) {
            platform.typeText(text_);
        } else {
            platform.type(event_);
        }
    }

private:
    const char* text_ = nullptr;
    KeyEvent event_;
};

inline void typeKeys(ScriptedPlatform& platform, const std::vector<Keys>& keys) {
    for (const Keys& k : keys)
        k.typeInto(platform);
}

} // namespace vorb::test
