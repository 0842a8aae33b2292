// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/FilterNetwork.h"

namespace vorb::tools {

// Turns a filter design into a topology and a matching part list, both refilled by each
// setDesign(). The topology points into names_ and legend_, so it must not outlive this object.
FilterNetwork::FilterNetwork()
    : topology_{"ladder", "filter", "Lowpass filter", "lowpass filter", {0.12, 0.37, 0.75}, {},
                {},       {}} {
    // Captures this, so a copied topology would go on reading this object's parts_.
    topology_.design = [this](const SectionState&) { return parts_; };
}

void FilterNetwork::setDesign(const rf::FilterDesign& design, const std::string& legend) {
    topology_.arms.clear();
    topology_.parts.clear();
    names_.clear();
    parts_.clear();
    for (std::size_t a = 0; a < design.arms.size(); ++a) {
        const rf::FilterArm& arm = design.arms[a];
        topology_.arms.push_back(arm.place == rf::ArmPlace::series ? rf::Placement::series
                                                                   : rf::Placement::shunt);
        for (const rf::FilterElement& e : arm.elements) {
            const bool inductor = e.kind == rf::ElementKind::L;
            names_.push_back((inductor ? "L" : "C") + std::to_string(a + 1));
            const rf::PartKind kind = inductor ? rf::PartKind::inductor : rf::PartKind::capacitor;
            // A deque keeps its strings in place as it grows at the end, so the earlier c_str()
            // pointers stay valid. Two elements at a = 2 give L3 and C3, both on arm 2.
            topology_.parts.push_back({names_.back().c_str(), kind, static_cast<int>(a)});
            parts_.push_back({kind, e.value});
        }
    }
    legend_ = legend;
    topology_.legend = legend_.c_str();
}

} // namespace vorb::tools
