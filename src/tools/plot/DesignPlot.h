// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The plot of a design: every network as the engine swept it, the six
// frequencies of the response table marked, the inputs in the title.
#include "calc/Inputs.h"
#include "rf/Parts.h"
#include "rf/Sweep.h"
#include "rf/Tolerance.h"
#include "rf/Topology.h"
#include "tools/plot/ResponsePlot.h"
#include "tools/plot/ZoomSpan.h"

#include <optional>
#include <string>
#include <vector>

namespace vorb::plot {

// One network's figures over the plot's frequencies.
struct PlottedNetwork {
    const rf::Topology* topology = nullptr;
    rf::NetworkSweep ideal;
    std::optional<rf::NetworkSweep> built; // standard values
    std::optional<rf::SpreadBand> spread;  // the Monte Carlo about the built network
};

// What a network other than the pair shows in place of the inputs' title and
// the response table's marks, and the limit its gain is held to.
struct PlotLabels {
    std::string title;
    std::vector<FrequencyMark> marks;
    std::optional<LimitMask> limit;
};

struct DesignPlotRequest {
    Inputs inputs;           // as the design was made from them
    std::vector<double> fHz; // of the sweeps: plotFrequencies of the sweep, ascending
    std::vector<PlottedNetwork> networks;
    std::string seriesText; // "E12" or "L E12, C E24"; empty when not snapped
    rf::Losses losses;      // the same for ideal and built parts
    bool linear = false;
    std::string spreadLegend; // what the band shows
    std::optional<PlotLabels> labels;
    std::optional<FrequencySpan> zoomHz; // the second RL panel's, when asked for
};

// The colour of the topology's curves.
Colour colourOf(const rf::Topology& topology);

// The sweep with the six frequencies that fall inside it added, so every
// curve passes through the engine's own value at each mark.
std::vector<double> plotFrequencies(const std::vector<double>& sweepHz,
                                    const std::vector<FrequencyMark>& marks);

// fo/3, fo/2, fo, 2fo, 3fo and fx, as the response table has them.
std::vector<FrequencyMark> designMarks(const Inputs& inputs);

// "fo 100 MHz   fx 200 MHz   R1 50 Ω   R2 50 Ω   Q1 1"
std::string designTitle(const Inputs& inputs);
// The series and the unloaded Qs where they are used; empty otherwise.
std::string designSubtitle(const std::string& seriesText, const rf::Losses& losses);

PlotInput designPlotInput(const DesignPlotRequest& request);

} // namespace vorb::plot
