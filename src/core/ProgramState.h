#pragma once
// Everything the program keeps for the whole run.
#include "calc/Inputs.h"
#include "calc/ResponseAnalysis.h"
#include "calc/SectionDesign.h"

#include <cstdint>

namespace vorb {

struct ProgramState {
    Inputs inputs = DefaultInputs;
    TuningSteps steps;
    std::int16_t minQMode = 0;
    SectionDesign design;
    ResponseTable response;
    // Settings of the schematic drawing, set by every full redraw.
    std::int16_t schematicColour = 3;
    std::int16_t gridScale = 16;
};

} // namespace vorb
