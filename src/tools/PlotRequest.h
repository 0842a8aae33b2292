// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The plot of a run as --plot and --report draw it.
#include "tools/Analysis.h"
#include "tools/plot/DesignPlot.h"

#include <string>

namespace vorb::tools {

// "E12" for both kinds, else each kind with its own: "L E12, C E24".
std::string seriesText(const rf::PartSeries& series);

// Every network of the run over the plot's frequencies.
plot::DesignPlotRequest plotRequest(const Analysis& run);

} // namespace vorb::tools
