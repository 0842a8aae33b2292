// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The whole calculation behind one recalculation: the minimum Q and the
// min-Q mode, the design of both networks and their response table, from
// the five inputs. It needs nothing but the inputs, so any program can run
// it; the window program shows its records as they come out.
#include "calc/Inputs.h"
#include "calc/ResponseAnalysis.h"
#include "calc/SectionDesign.h"

#include <cstdint>

namespace vorb {

struct SectionState {
    Inputs inputs = DefaultInputs;
    bool minQMode = false;
    SectionDesign design;
    ResponseTable response;
};

enum class CalcStart {
    minimumQ, // the minimum Q first, then the design
    design,   // the inputs' Q1 as it stands
};

// Runs the steps in order, storing each result as it is found: after a
// RuntimeFailure the records hold what was stored before it (the raised Q1,
// the min-Q mode and the minimum Q among them).
void calculateSection(SectionState& state, CalcStart start = CalcStart::minimumQ);

// The same on a copy: the design and response table of the inputs.
[[nodiscard]] SectionState calculateSection(const Inputs& inputs, bool minQMode = false);

} // namespace vorb
