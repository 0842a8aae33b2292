// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Everything the program keeps for the whole run.
#include "calc/SectionCalculation.h"

namespace vorb {

// The steps of the tuning keys.
struct TuningSteps {
    float fxStep = 10.0f; // MHz, kept between 0.001 and 100
    float qStep = 0.1f;   // kept between 0.001 and 10
};

// The calculation's records (inputs, min-Q mode, design, response table)
// and the key loop's own.
struct ProgramState : SectionState {
    TuningSteps steps;
};

} // namespace vorb
