// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "core/InputEntry.h"

#include "calc/StoredFloat.h"
#include "device/ScreenDevice.h"
#include "ui/Display.h"
#include "ui/Look.h"
#include "ui/MainScreen.h"

#include <string_view>

namespace vorb {

namespace {

using look::kValueColour;

// Applies what the user types or tunes to the inputs, the steps and the min-Q mode in the shared
// ProgramState, and redraws some of the changed fields. Nothing is calculated here: the caller
// runs a recalculation afterwards, which starts with checkTerminations and then releaseMinQMode
// for most of these keys. Sums and steps go through store(), so they are rounded once to float and
// throw RuntimeFailure on overflow. Values that reach zero or leave their range are replaced by
// the limits below.
constexpr std::string_view kTerminationMessage = "R1>=R2 !            ";

// Limits of the tuning keys.
constexpr float kFxMaximum = 10000.0f;
constexpr float kFxAfterZero = 0.0001f;
constexpr float kQ1AfterZero = 0.01f;
constexpr float kQStepMaximum = 10.0f;
constexpr float kFxStepMaximum = 100.0f;
constexpr float kStepMinimum = 0.001f;
// fo is a divisor when reactances are turned into components, so a zero would end in a division
// failure.
constexpr float kFoAfterZero = 0.001f;

struct Prompt {
    InputField field;
    std::string_view text;
};

constexpr Prompt kPrompts[] = {
    {InputField::fo, "fo / MHz : "}, {InputField::fx, "fx / MHz : "},
    {InputField::R1, "R1 / ohm : "}, {InputField::R2, "R2 / ohm : "},
    {InputField::Q1, "Q1 : "},
};

// A field without a row would give an empty prompt, so a new InputField needs a row in kPrompts
// too.
std::string_view promptText(InputField field) {
    for (const Prompt& p : kPrompts) {
        if (p.field == field) return p.text;
    }
    return {};
}

// The step keys multiply or divide a step by ten and keep it within its
// limits.
void stepTimesTen(float& step, float maximum) {
    // A Q step of 0.1 goes to 1, then 10; the next press gives 100 and is cut back to 10.
    step = store(Ext{step} * 10.0f);
    if (step > maximum) step = maximum;
}

void stepDividedByTen(float& step) {
    step = store(Ext{step} / 10.0f);
    if (step < kStepMinimum) step = kStepMinimum;
}

} // namespace

void promptInput(ScreenDevice& device, ProgramState& state, InputField field) {
    placePrompt(device);
    const float entry = device.inputNumber(promptText(field));

    Inputs& in = state.inputs;
    device.setTextColour(kValueColour);
    switch (field) {
    case InputField::fo:
        in.fo = entry == 0 ? kFoAfterZero : entry;
        showFo(device, in);
        break;
    case InputField::fx:
        // Zero means "at fo": with fo at 100, entering 0 sets fx to 100.
        in.fx = entry == 0 ? in.fo : entry;
        break;
    case InputField::R1:
        // Stored even if R1 is now below R2. The test comes later, so both resistances can be
        // changed one after the other.
        in.R1 = entry;
        showR1(device, in);
        break;
    case InputField::R2:
        in.R2 = entry;
        showR2(device, in);
        break;
    case InputField::Q1:
        in.Q1 = entry;
        // A typed Q1 ends the mode, but the recalculation switches it on again if the value is
        // below the minimum.
        state.minQMode = false;
        eraseMinQMark(device);
        showQ1Tuned(device, in);
        break;
    }
}

void raiseQ1(ScreenDevice& device, ProgramState& state) {
    state.inputs.Q1 = store(Ext{state.inputs.Q1} + state.steps.qStep);
    // With the mode left on, the recalculation would put Q1 straight back to the minimum. The mark
    // is erased by releaseMinQMode once Q1 is above the minimum.
    state.minQMode = false;
    device.setTextColour(kValueColour);
    showQ1Tuned(device, state.inputs);
}

void lowerQ1(ScreenDevice& device, ProgramState& state) {
    state.inputs.Q1 = store(Ext{state.inputs.Q1} - state.steps.qStep);
    // Zero and negative results both end here: 0.05 less a step of 0.1 becomes 0.01. The mode is
    // not touched, so while it stays on the recalculation returns Q1 to the minimum.
    if (!(state.inputs.Q1 > 0)) state.inputs.Q1 = kQ1AfterZero;
    device.setTextColour(kValueColour);
    showQ1Tuned(device, state.inputs);
}

void raiseQStep(ProgramState& state) {
    stepTimesTen(state.steps.qStep, kQStepMaximum);
}

void lowerQStep(ProgramState& state) {
    stepDividedByTen(state.steps.qStep);
}

void raiseFx(ScreenDevice& device, ProgramState& state) {
    state.inputs.fx = store(Ext{state.inputs.fx} + state.steps.fxStep);
    // From 9995 a step of 10 gives 10005, which is held at 10000.
    if (state.inputs.fx > kFxMaximum) state.inputs.fx = kFxMaximum;
    device.setTextColour(kValueColour);
}

void lowerFx(ScreenDevice& device, ProgramState& state) {
    state.inputs.fx = store(Ext{state.inputs.fx} - state.steps.fxStep);
    if (!(state.inputs.fx > 0)) state.inputs.fx = kFxAfterZero;
    device.setTextColour(kValueColour);
}

void raiseFxStep(ProgramState& state) {
    stepTimesTen(state.steps.fxStep, kFxStepMaximum);
}

void lowerFxStep(ProgramState& state) {
    stepDividedByTen(state.steps.fxStep);
}

void enterMinQMode(ScreenDevice& device, ProgramState& state) {
    // Q1 itself moves to the minimum only in the recalculation that follows.
    state.minQMode = true;
    showMinQMark(device);
}

bool checkTerminations(ScreenDevice& device, const ProgramState& state) {
    // Equal resistances pass; the design then lifts their ratio of 1 slightly so that Q stays
    // above zero.
    if (state.inputs.R1 >= state.inputs.R2) return true;
    showPromptMessage(device, kTerminationMessage);
    return false;
}

void releaseMinQMode(ScreenDevice& device, ProgramState& state) {
    // Compares with the minimum of the last calculation, since the new one is not known yet. With
    // R1 equal to R2 that minimum is about 0.001, so lowering Q1 past zero to 0.01 ends the mode.
    if (state.inputs.Q1 > state.design.minQ) {
        state.minQMode = false;
        eraseMinQMark(device);
    }
}

} // namespace vorb
