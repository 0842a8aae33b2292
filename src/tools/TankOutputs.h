// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// What vorb-design tank shows and writes, read from the run: the report, the
// document's "tank", the band table or the bands' sweeps as CSV, a netlist
// per band and the one figure of every band.
#include "tools/Feature.h"
#include "tools/TankRun.h"
#include "tools/plot/ResponsePlot.h"

#include <string>

namespace vorb::tools {

std::string tankReport(const TankRun& run, const Features& shared);
Json tankDocument(const TankRun& run, const Features& shared);
// The band table, or with a sweep asked for, every band's G and RL over it.
std::string tankCsv(const TankRun& run);
std::string tankPlot(const TankRun& run, const std::string& file);
// Every band's G and RL over the sweep, its harmonics marked.
plot::PlotInput tankPlotInput(const TankRun& run);
// The tank on one page: the schematic, every band's parts, coils, capacitor
// edges, harmonics and efficiency, the stress with the ratings to buy, the
// plot and the command.
std::string tankReportPage(const TankRun& run, const std::string& file, const std::string& paper,
                           const std::vector<std::string>& commandLine);

} // namespace vorb::tools
