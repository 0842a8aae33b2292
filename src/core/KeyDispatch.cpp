// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "core/KeyDispatch.h"

#include "core/InputEntry.h"
#include "ui/InfoPages.h"
#include "ui/MenuFrame.h"

#include <array>

namespace vorb {

namespace {

using enum KeyThen;
using enum KeyTest;

// Maps a key press to an action and to what follows it. findKeyBinding scans one constant table
// and hands back a row; the caller runs the row's action, if it has one, and then obeys its
// KeyThen. The small templates here give functions with other parameters the one signature that
// KeyAction allows, so that the table can hold plain function pointers.
template <InputField field> void prompt(ScreenDevice& device, ProgramState& state) {
    promptInput(device, state, field);
}

// The keys that act on the screen alone, or on the tuning steps alone.
template <void (*act)(ScreenDevice&)> void onScreen(ScreenDevice& device, ProgramState&) {
    act(device);
}

template <void (*act)(ProgramState&)> void onState(ScreenDevice&, ProgramState& state) {
    act(state);
}

// The order of the rows matters, as the first match wins. The step keys go back to the key loop
// because a step enters no formula. The m key starts at the minimum Q: from the terminations,
// releaseMinQMode would switch the mode off again whenever Q1 is above the minimum. The space key
// designs with Q1 as it stands, even below the minimum.
constexpr std::array kMainKeys = {
    KeyBinding{byCode, scan::F7, nullptr, end},
    KeyBinding{byCode, scan::F1, onScreen<showInformationPages>, fullRedraw},
    KeyBinding{byCode, scan::F2, onScreen<showKeyMarkers>, keyLoop},
    KeyBinding{byCode, scan::F9, onScreen<cleanScreen>, fullRedraw},
    KeyBinding{byText, 'f', prompt<InputField::fo>, fromTerminations},
    KeyBinding{byText, 'o', prompt<InputField::fo>, fromTerminations},
    KeyBinding{byText, 'x', prompt<InputField::fx>, fromTerminations},
    KeyBinding{byText, '1', prompt<InputField::R1>, fromTerminations},
    KeyBinding{byText, '2', prompt<InputField::R2>, fromTerminations},
    KeyBinding{byText, 'q', prompt<InputField::Q1>, fromTerminations},
    KeyBinding{byCode, scan::PgUp, raiseQ1, fromTerminations},
    KeyBinding{byCode, scan::PgDn, lowerQ1, fromTerminations},
    KeyBinding{byCode, scan::Ins, onState<raiseQStep>, keyLoop},
    KeyBinding{byCode, scan::Del, onState<lowerQStep>, keyLoop},
    KeyBinding{byText, 'm', enterMinQMode, fromMinimumQ},
    KeyBinding{byCode, scan::Right, raiseFx, fromTerminations},
    KeyBinding{byCode, scan::Left, lowerFx, fromTerminations},
    KeyBinding{byCode, scan::Up, onState<raiseFxStep>, keyLoop},
    KeyBinding{byCode, scan::Down, onState<lowerFxStep>, keyLoop},
    KeyBinding{byText, ' ', nullptr, fromDesign},
};

} // namespace

const KeyBinding* findKeyBinding(const KeyCode& key) {
    for (const KeyBinding& binding : kMainKeys) {
        // The pointer leads into the constant table, so it stays valid for the whole run.
        if (keyMatches(binding.test, binding.value, key)) return &binding;
    }
    return nullptr;
}

} // namespace vorb
