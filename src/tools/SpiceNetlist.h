// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The netlist of a run's built networks, each behind its source and R1 into
// its load, with an AC analysis over the sweep that ngspice -b runs.
#include "tools/Analysis.h"

#include <string>

namespace vorb::tools {

std::string spiceNetlist(const Analysis& run);

} // namespace vorb::tools
