// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The plot of a design: both networks swept by the engine, the six
// frequencies of the response table marked, the inputs in the title.
#include "calc/Inputs.h"
#include "rf/Ladder.h"
#include "rf/Parts.h"
#include "rf/Tolerance.h"
#include "tools/plot/ResponsePlot.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorb::plot {

// The Monte Carlo spread of one network over the given frequencies (Hz).
using SpreadOf = std::function<Spread(rf::Topology, const std::vector<double>& fHz)>;

struct DesignPlotRequest {
    Inputs inputs;                                         // as the design was made from them
    rf::Ladder lowpass, highpass;                          // ideal parts
    std::optional<rf::Ladder> builtLowpass, builtHighpass; // standard values
    std::string seriesText;  // "E12" or "L E12, C E24"; empty when not snapped
    rf::Losses losses;       // the same for ideal and built parts
    std::vector<double> fHz; // the sweep, ascending
    bool linear = false;
    SpreadOf spread;          // empty: no band
    std::string spreadLegend; // what the band shows
};

// The band from the 5th to the 95th percentile of G and RL over a Monte
// Carlo run of each network about its nominal (as built) ladder.
SpreadOf monteCarloSpread(const rf::Ladder& lowpass, const rf::Ladder& highpass,
                          const rf::Tolerances& tol, const rf::Terminations& terms,
                          const rf::Losses& losses, const rf::MonteCarloSettings& settings);

inline constexpr Colour kLowpassColour{0.12, 0.37, 0.75, 1};
inline constexpr Colour kHighpassColour{0.85, 0.28, 0.06, 1};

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
