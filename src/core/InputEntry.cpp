#include "core/InputEntry.h"

#include "device/ScreenDevice.h"

namespace vorb {

// The prompts and the tuning keys are filled in with the input editors.
void promptInput(ScreenDevice&, ProgramState&, InputField) {}
void raiseQ1(ScreenDevice&, ProgramState&) {}
void lowerQ1(ScreenDevice&, ProgramState&) {}
void raiseQStep(ProgramState&) {}
void lowerQStep(ProgramState&) {}
void raiseFx(ScreenDevice&, ProgramState&) {}
void lowerFx(ScreenDevice&, ProgramState&) {}
void raiseFxStep(ProgramState&) {}
void lowerFxStep(ProgramState&) {}
void enterMinQMode(ScreenDevice&, ProgramState& state) {
    state.minQMode = 1;
}
bool checkTerminations(ScreenDevice&, const ProgramState& state) {
    return state.inputs.R1 >= state.inputs.R2;
}
void releaseMinQMode(ScreenDevice&, ProgramState&) {}
void showMinQMark(ScreenDevice&) {}
void eraseMinQMark(ScreenDevice&) {}

} // namespace vorb
