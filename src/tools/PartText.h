// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// How parts and networks read in the report and the files.
#include "rf/Ladder.h"

#include <string>

namespace vorb::tools {

// The value in the window's units: pF or nF, nH or uH.
std::string engineering(const rf::Part& part);
// "F" or "H".
const char* unitOf(const rf::Part& part);
// A figure in dB as printed to three decimals, without the sign of a value
// that rounds to 0.
double shownDb(double dB);

} // namespace vorb::tools
