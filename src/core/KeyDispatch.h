// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The key table of the main screen: each row names a key, what the key does
// and what follows it. A key is matched either by code (the code of its last
// character, so "A" acts like F7) or by text (the whole key,
// case-sensitively); the first row that matches decides.
#include "core/ProgramState.h"
#include "device/KeyCode.h"

namespace vorb {

class ScreenDevice;

// What follows a key's action: the end of the program (after the inputs are
// saved), a full redraw, the next key, or a recalculation from one of its
// three starting points.
enum class KeyThen { end, fullRedraw, keyLoop, fromTerminations, fromMinimumQ, fromDesign };

// What a key does before what follows; nothing for the keys that only end or
// recalculate.
using KeyAction = void (*)(ScreenDevice& device, ProgramState& state);

struct KeyBinding {
    KeyTest test;
    int value;
    KeyAction action;
    KeyThen then;
};

// The binding for a key, or nullptr when no row matches (also for no key).
const KeyBinding* findKeyBinding(const KeyCode& key);

} // namespace vorb
