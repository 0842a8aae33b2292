// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A network's circuit drawn from its topology: the R1 port on the left, the
// arms in their order along the top wire (a series arm in the wire, a shunt
// arm down to the ground rail), parts that share an arm joined (side by side
// in parallel in a series arm, one above the other in a shunt arm), the R2
// port on the right, each part labelled.
#include "rf/Topology.h"
#include "tools/plot/Drawing.h"
#include "tools/plot/Labels.h"

#include <string>
#include <vector>

namespace vorb::plot {

struct SchematicInput {
    const rf::Topology* topology = nullptr;
    // Each part's label, in the order of the topology's parts: its name
    // first (drawn bold), then its values.
    std::vector<std::vector<std::string>> labels;
    std::string source, load; // "R1 50 Ω", "R2 12.5 Ω"
};

// The stroke widths that tell the symbols apart from the wires, for anyone
// reading the drawing back: two plates a capacitor, one coil an inductor.
inline constexpr double kPlateWidth = 2.6;
inline constexpr double kCoilWidth = 1.9;
inline constexpr double kWireWidth = 1.2;

// The drawing, its origin at the top left. Throws std::invalid_argument
// when the labels do not match the topology's parts.
Drawing drawSchematic(const SchematicInput& input, const TextWidth& width);

} // namespace vorb::plot
