// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// How the window's keyboard events become KeyCodes. Characters come from SDL's
// text input, so keyboard layouts and dead keys work; function, cursor and
// editing keys and the Ctrl and Alt combinations come from the key-down
// events, as NUL and the PC keyboard scan code or as a control character.
#include "device/KeyCode.h"

#include <SDL_keyboard.h>
#include <string_view>
#include <vector>

namespace vorb {

// What one key-down event stands for.
struct KeyDownMeaning {
    enum class Kind {
        code,  // this KeyCode; any text the same key types is not taken
        text,  // whatever the key types arrives as text input; no text means a bare press
        press, // a press with no KeyCode (Shift alone, Ctrl+1); any text it types is not taken
    };
    Kind kind = Kind::text;
    KeyCode code;

    friend bool operator==(const KeyDownMeaning&, const KeyDownMeaning&) = default;
};

KeyDownMeaning meaningOfKeyDown(const SDL_Keysym& key);

// The code page 437 characters of a text input event, in order. Characters the
// code page lacks, and bytes that are not UTF-8, are left out.
std::vector<KeyCode> keyCodesOfText(std::string_view utf8);

} // namespace vorb
