// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The text of the main screen: labels, captions, the input fields, the
// design values and the response table.
#include "calc/Inputs.h"
#include "calc/ResponseAnalysis.h"
#include "calc/SectionDesign.h"

namespace vorb {

class ScreenDevice;

void printStaticLabels(ScreenDevice& device);
void printCaptions(ScreenDevice& device);
void printInputFields(ScreenDevice& device, const Inputs& inputs);
void showFo(ScreenDevice& device, const Inputs& inputs);
void showR1(ScreenDevice& device, const Inputs& inputs);
void showR2(ScreenDevice& device, const Inputs& inputs);
void showQ1Tuned(ScreenDevice& device, const Inputs& inputs);
void showDesign(ScreenDevice& device, const Inputs& inputs, const SectionDesign& design);
void showResponse(ScreenDevice& device, Network network, const ResponseTable& table);

} // namespace vorb
