#pragma once
// The key table of the main screen. A key is matched either by code (the
// code of its last character, so "A" acts like F7) or by text (the whole
// key, case-sensitively); the first row that matches decides.
#include "device/KeyCode.h"

namespace vorb {

enum class KeyAction {
    saveAndExit,
    informationPages,
    keyMarkers,
    cleanScreen,
    promptFo,
    promptFx,
    promptR1,
    promptR2,
    promptQ1,
    raiseQ1,
    lowerQ1,
    raiseQStep,
    lowerQStep,
    minQMode,
    raiseFx,
    lowerFx,
    raiseFxStep,
    lowerFxStep,
    recalculateDesign,
};

// What follows the action.
enum class KeyThen { end, fullRedraw, keyLoop, fromTerminations, fromMinimumQ, fromDesign };

struct KeyBinding {
    KeyTest test;
    int value;
    KeyAction action;
    KeyThen then;
};

// The binding for a key, or nullptr when no row matches (also for no key).
const KeyBinding* findKeyBinding(const KeyCode& key);

} // namespace vorb
