// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A synthesised ladder as a network of the topology table: a topology made at
// run time (key "ladder"), its arms from the design's and its parts named by
// kind and arm as builders label them (C1, L2, ... a trap's two parts sharing
// the number of their arm).
#include "rf/FilterSynthesis.h"
#include "rf/Ladder.h"
#include "rf/Topology.h"

#include <deque>
#include <string>
#include <vector>

namespace vorb::tools {

class FilterNetwork {
public:
    FilterNetwork();
    FilterNetwork(const FilterNetwork&) = delete;
    FilterNetwork& operator=(const FilterNetwork&) = delete;

    // Takes the design's arms and parts; the plot's legend names the response.
    void setDesign(const rf::FilterDesign& design, const std::string& legend);

    [[nodiscard]] const rf::Topology& topology() const { return topology_; }
    [[nodiscard]] const std::vector<rf::Part>& parts() const { return parts_; }

private:
    rf::Topology topology_;
    std::deque<std::string> names_; // the slots' names point into these
    std::string legend_;
    std::vector<rf::Part> parts_;
};

} // namespace vorb::tools
