#include "core/App.h"

#include "base/RuntimeFailure.h"
#include "core/InputEntry.h"
#include "core/KeyDispatch.h"
#include "core/SavedInputs.h"
#include "ui/MainScreen.h"
#include "ui/MenuFrame.h"
#include "ui/Schematics.h"

#include <utility>

namespace vorb {

App::App(Platform& platform, AppOptions options)
    : options_(std::move(options)), device_(platform) {}

int App::startUp() {
    state.steps = TuningSteps{};
    bool inputsPending = true;
    // The one recovery path: every run-time failure from here on, during the
    // load, a redraw, a key or the exit, lands in this catch.
    for (;;) {
        try {
            if (inputsPending) {
                inputsPending = false;
                loadInputs(options_.savedInputsFile, state.inputs, options_.fileOperations);
            }
            setUpDisplay();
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

void App::setUpDisplay() {
    device_.setScreenMode();
    device_.setViewport(0, 0, 639, 479, 7, 15);
    device_.setWorldWindow(0, 0, 639, 479);
}

void App::redrawMainScreen() {
    device_.clearScreen(ClearMode::viewport);
    device_.clearScreen(ClearMode::screen);
    device_.setPalette(0, 0, 0, 40);
    device_.setPalette(14, 50, 50, 0);
    device_.setPalette(3, 0, 50, 40);
    state.schematicColour = 3;
    state.gridScale = 16;
    drawMenuFrame(device_);
    printStaticLabels(device_);
    drawSchematics(device_, state.gridScale, state.schematicColour);
    printCaptions(device_);
    printInputFields(device_, state.inputs);
}

App::LoopEnd App::keyLoop() {
    for (;;) {
        const KeyBinding* binding = findKeyBinding(device_.nextKey());
        if (binding == nullptr) continue;

        switch (binding->action) {
        case KeyAction::saveAndExit:
            saveAndExit();
            break;
        case KeyAction::informationPages:
            showInformationPages(device_);
            break;
        case KeyAction::keyMarkers:
            showKeyMarkers(device_);
            break;
        case KeyAction::cleanScreen:
            device_.setPalette(0, 0, 0, 0);
            cleanScreen(device_);
            break;
        case KeyAction::promptFo:
            promptInput(device_, state, InputField::fo);
            break;
        case KeyAction::promptFx:
            promptInput(device_, state, InputField::fx);
            break;
        case KeyAction::promptR1:
            promptInput(device_, state, InputField::R1);
            break;
        case KeyAction::promptR2:
            promptInput(device_, state, InputField::R2);
            break;
        case KeyAction::promptQ1:
            promptInput(device_, state, InputField::Q1);
            break;
        case KeyAction::raiseQ1:
            raiseQ1(device_, state);
            break;
        case KeyAction::lowerQ1:
            lowerQ1(device_, state);
            break;
        case KeyAction::raiseQStep:
            raiseQStep(state);
            break;
        case KeyAction::lowerQStep:
            lowerQStep(state);
            break;
        case KeyAction::minQMode:
            enterMinQMode(device_, state);
            break;
        case KeyAction::raiseFx:
            raiseFx(device_, state);
            break;
        case KeyAction::lowerFx:
            lowerFx(device_, state);
            break;
        case KeyAction::raiseFxStep:
            raiseFxStep(state);
            break;
        case KeyAction::lowerFxStep:
            lowerFxStep(state);
            break;
        case KeyAction::recalculateDesign:
            break;
        }

        switch (binding->then) {
        case KeyThen::end:
            return LoopEnd::exit;
        case KeyThen::fullRedraw:
            return LoopEnd::redraw;
        case KeyThen::keyLoop:
            break;
        case KeyThen::fromTerminations:
            recalculate(RecalcEntry::fromTerminations);
            break;
        case KeyThen::fromMinimumQ:
            recalculate(RecalcEntry::fromMinimumQ);
            break;
        case KeyThen::fromDesign:
            recalculate(RecalcEntry::fromDesign);
            break;
        }
    }
}

void App::recalculate(RecalcEntry entry) {
    if (entry == RecalcEntry::fromTerminations) {
        if (!checkTerminations(device_, state)) return;
        releaseMinQMode(device_, state);
    }
    calculateSection(state,
                     entry == RecalcEntry::fromDesign ? CalcStart::design : CalcStart::minimumQ);
    if (entry != RecalcEntry::fromDesign && state.minQMode == 1) showMinQMark(device_);

    blankPromptLine(device_);
    device_.setTextColour(7);
    showDesign(device_, state.inputs, state.design);
    showResponse(device_, Network::lowpass, state.response);
    showResponse(device_, Network::highpass, state.response);
}

void App::saveAndExit() {
    saveInputs(options_.savedInputsFile, state.inputs, options_.fileOperations);
}

void App::saveInputsNow() {
    saveInputs(options_.savedInputsFile, state.inputs, options_.fileOperations);
}

} // namespace vorb
