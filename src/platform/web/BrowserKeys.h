// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// How the page's keyboard events become KeyCodes, the same ones the window
// gives for the same keys. A browser key event names its key (the character
// it types, or a name such as "ArrowLeft") and the physical key it sits on
// ("KeyA"); function, cursor and editing keys and the Ctrl and Alt
// combinations become NUL and the PC keyboard scan code or a control
// character, typed characters their code page 437 byte.
#include "device/Platform.h"

#include <optional>
#include <string_view>

namespace vorb {

struct BrowserKey {
    std::string_view key;  // KeyboardEvent.key: "a", "A", "é", "F1", "Shift", "Dead"...
    std::string_view code; // KeyboardEvent.code: "KeyA", "Numpad7"...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;   // the left Alt key
    bool altGr = false; // AltGr, or the right Alt key, which types characters
    bool repeat = false;
};

// The event one key-down gives the program: a KeyCode, or a press that
// queues nothing (a modifier alone, a dead key, a character the code page
// lacks). Nothing for a modifier's auto-repeat, which is still one press.
std::optional<KeyEvent> keyEventOf(const BrowserKey& key);

} // namespace vorb
