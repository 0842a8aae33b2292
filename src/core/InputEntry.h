// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What the user can do to the inputs from the main screen: the prompts, the
// tuning and step keys, the min-Q mode, and the two tests a recalculation
// starts with.
#include "core/ProgramState.h"

namespace vorb {

class ScreenDevice;

enum class InputField { fo, fx, R1, R2, Q1 };

void promptInput(ScreenDevice& device, ProgramState& state, InputField field);

// Tuning and step keys.
void raiseQ1(ScreenDevice& device, ProgramState& state);       // PgUp
void lowerQ1(ScreenDevice& device, ProgramState& state);       // PgDn
void raiseQStep(ProgramState& state);                          // Ins
void lowerQStep(ProgramState& state);                          // Del
void raiseFx(ScreenDevice& device, ProgramState& state);       // Right arrow
void lowerFx(ScreenDevice& device, ProgramState& state);       // Left arrow
void raiseFxStep(ProgramState& state);                         // Up arrow
void lowerFxStep(ProgramState& state);                         // Down arrow
void enterMinQMode(ScreenDevice& device, ProgramState& state); // m

// True when R1 >= R2; otherwise shows the termination message.
bool checkTerminations(ScreenDevice& device, const ProgramState& state);
void releaseMinQMode(ScreenDevice& device, ProgramState& state);

} // namespace vorb
