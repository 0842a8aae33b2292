// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "calc/SectionCalculation.h"

namespace vorb {

// Runs the calculation steps in place on one SectionState. The response is worked out from
// state.design, so analyseResponse must stay behind designSection. The overload returning a state
// fills a new one and calls this.
void calculateSection(SectionState& state, CalcStart start) {
    if (start == CalcStart::minimumQ) updateMinimumQ(state.inputs, state.design, state.minQMode);
    designSection(state.inputs, state.design);
    analyseResponse(state.inputs, state.design, state.response);
}

SectionState calculateSection(const Inputs& inputs, bool minQMode) {
    SectionState state;
    state.inputs = inputs;
    state.minQMode = minQMode;
    calculateSection(state);
    return state;
}

} // namespace vorb
