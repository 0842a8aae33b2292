// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "core/App.h"

#include "base/FileFailure.h"
#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "core/InputEntry.h"
#include "core/KeyDispatch.h"
#include "ui/Display.h"
#include "ui/Look.h"
#include "ui/MainScreen.h"
#include "ui/MenuFrame.h"
#include "ui/Schematics.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vorb {

// Runs the program as two nested loops. startUp loads the inputs once, sets up the display and
// alternates a full redraw with keyLoop, which runs the action of each bound key and then whatever
// its table row says comes next. All of them share the public state record, which the key actions
// change and recalculate turns into a design and a response. A RuntimeFailure thrown at any depth
// unwinds to startUp, which restores the default inputs and starts again from the display set-up.
App::App(Platform& platform, AppOptions options)
    : options_(std::move(options)), device_(platform) {}

int App::startUp() {
    state.steps = TuningSteps{};
    bool inputsPending = true;
    // The one recovery path: every run-time failure from here on, during the
    // load, a redraw, a key or the exit, lands in this catch.
    for (;;) {
        try {
            // The flag is cleared before the read, so a record that cannot be read is tried only
            // once; the next pass goes on with the default inputs that recoverFromFailure has set.
            if (inputsPending) {
                inputsPending = false;
                state.inputs = inputsFromRecord(
                    readSavedRecord(options_.savedInputsFile, options_.fileOperations));
            }
            setUpDisplay(device_);
            for (;;) {
                redrawMainScreen();
                if (keyLoop() == LoopEnd::exit) return 0;
            }
        } catch (const RuntimeFailure&) {
            recoverFromFailure();
        }
    }
}

void App::recoverFromFailure() {
    // The file is closed by the reader itself; the steps, the min-Q mode and
    // the last minimum Q stay as they are.
    state.inputs = DefaultInputs;
}

void App::redrawMainScreen() {
    clearMainScreen(device_);
    promptMessageWidth_ = 0;
    drawMenuFrame(device_);
    printStaticLabels(device_);
    drawSchematics(device_);
    printCaptions(device_);
    printInputFields(device_, state.inputs);
}

App::LoopEnd App::keyLoop() {
    for (;;) {
        const KeyBinding* binding = findKeyBinding(device_.nextKey());
        // No row matched, or there was no key: simply ask again.
        if (binding == nullptr) continue;
        if (binding->action != nullptr) binding->action(device_, state);

        switch (binding->then) {
        case KeyThen::end:
            // After a failed save the loop goes on, so the message stays up and the user can press
            // the exit key again.
            if (saveAtExit()) return LoopEnd::exit;
            break;
        case KeyThen::fullRedraw:
            return LoopEnd::redraw;
        case KeyThen::keyLoop:
            break;
        case KeyThen::fromTerminations:
        case KeyThen::fromMinimumQ:
        case KeyThen::fromDesign:
            recalculate(binding->then);
            break;
        }
    }
}

void App::recalculate(KeyThen entry) {
    // Only this entry runs the two tests. A refusal returns before anything is calculated, so the
    // records keep the last design while the inputs keep the refused values.
    if (entry == KeyThen::fromTerminations) {
        if (!checkTerminations(device_, state)) return;
        // Must come before the calculation: while the mode is on, updateMinimumQ overwrites Q1
        // with the minimum.
        releaseMinQMode(device_, state);
    }
    calculateSection(state, entry == KeyThen::fromDesign ? CalcStart::design : CalcStart::minimumQ);
    // The calculation itself can switch the mode on, when it finds Q1 below the minimum, so the
    // mark is drawn afterwards.
    if (entry != KeyThen::fromDesign && state.minQMode) showMinQMark(device_);

    // A save message can be wider than the prompt line, so the wider of the two is blanked.
    blankPromptLine(device_, std::max(look::kPromptLineWidth, promptMessageWidth_));
    promptMessageWidth_ = 0;
    device_.setTextColour(look::kValueColour);
    showDesign(device_, state.inputs, state.design);
    showResponse(device_, Network::lowpass, state.response);
    showResponse(device_, Network::highpass, state.response);
}

bool App::saveAtExit() {
    try {
        saveInputsNow();
        return true;
    } catch (const FileFailure& failure) {
        std::string message = "Cannot save ";
        message += failure.file().filename().string();
        message += ": ";
        message += failure.cause();
        promptMessageWidth_ = showPromptMessage(device_, message);
        return false;
    }
}

void App::saveInputsNow() {
    writeSavedRecord(options_.savedInputsFile, recordOf(state.inputs), options_.fileOperations);
}

} // namespace vorb
