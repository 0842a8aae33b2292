// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A plot request made as the command makes it: each ladder swept by the
// engine over the sweep with the design's marks added.
#include "rf/Sweep.h"
#include "tools/plot/DesignPlot.h"

#include <vector>

namespace vorb::plot::test {

inline rf::NetworkSweep sweptOver(const rf::Ladder& ladder, const DesignPlotRequest& r) {
    return rf::sweepNetwork(ladder, r.fHz, {r.inputs.R1, r.inputs.R2}, r.losses, rf::Reference{});
}

inline DesignPlotRequest requestOf(const Inputs& inputs, const std::vector<rf::Ladder>& ideal,
                                   const std::vector<double>& sweepHz, const rf::Losses& losses,
                                   bool linear = false) {
    DesignPlotRequest r;
    r.inputs = inputs;
    r.losses = losses;
    r.linear = linear;
    r.fHz = plotFrequencies(sweepHz, designMarks(inputs));
    for (const rf::Ladder& l : ideal)
        r.networks.push_back({l.topology, sweptOver(l, r), std::nullopt, std::nullopt});
    return r;
}

} // namespace vorb::plot::test
