#include "core/KeyDispatch.h"

#include <array>

namespace vorb {

namespace {

using enum KeyAction;
using enum KeyThen;
using enum KeyTest;

constexpr std::array kMainKeys = {
    KeyBinding{byCode, scan::F7, saveAndExit, end},
    KeyBinding{byCode, scan::F1, informationPages, fullRedraw},
    KeyBinding{byCode, scan::F2, keyMarkers, keyLoop},
    KeyBinding{byCode, scan::F9, cleanScreen, fullRedraw},
    KeyBinding{byText, 'f', promptFo, fromTerminations},
    KeyBinding{byText, 'o', promptFo, fromTerminations},
    KeyBinding{byText, 'x', promptFx, fromTerminations},
    KeyBinding{byText, '1', promptR1, fromTerminations},
    KeyBinding{byText, '2', promptR2, fromTerminations},
    KeyBinding{byText, 'q', promptQ1, fromTerminations},
    KeyBinding{byCode, scan::PgUp, raiseQ1, fromTerminations},
    KeyBinding{byCode, scan::PgDn, lowerQ1, fromTerminations},
    KeyBinding{byCode, scan::Ins, raiseQStep, keyLoop},
    KeyBinding{byCode, scan::Del, lowerQStep, keyLoop},
    KeyBinding{byText, 'm', minQMode, fromMinimumQ},
    KeyBinding{byCode, scan::Right, raiseFx, fromTerminations},
    KeyBinding{byCode, scan::Left, lowerFx, fromTerminations},
    KeyBinding{byCode, scan::Up, raiseFxStep, keyLoop},
    KeyBinding{byCode, scan::Down, lowerFxStep, keyLoop},
    KeyBinding{byText, ' ', recalculateDesign, fromDesign},
};

} // namespace

const KeyBinding* findKeyBinding(const KeyCode& key) {
    for (const KeyBinding& binding : kMainKeys) {
        if (keyMatches(binding.test, binding.value, key)) return &binding;
    }
    return nullptr;
}

} // namespace vorb
