// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The networks the program designs, as data: one record per topology with its
// names, its colour, its arms from the R1 end, its parts and the function that
// designs them. Everything that reports, analyses or writes a network reads
// it from here.
#include "calc/SectionCalculation.h"
#include "rf/Parts.h"

#include <functional>
#include <vector>

namespace vorb::rf {

enum class Placement { series, shunt };

// One part of a topology: its kind, its name as the program shows it and the
// arm it sits in. Parts that share an arm are joined: in parallel in a series
// arm, in series in a shunt arm.
struct PartSlot {
    const char* name; // "C1", "Ls"
    PartKind kind;
    int arm; // index from the R1 end
};

// Red, green and blue from 0 to 1.
struct Rgb {
    double red, green, blue;
};

// The parts (F and H, in the order of the slots) that the topology takes for
// a calculated design.
using DesignFunction = std::function<std::vector<Part>(const SectionState& state)>;

struct Topology {
    const char* key;    // "pi", "t": the JSON's "topology"
    const char* name;   // "lowpass": CSV headers, file names, JSON keys
    const char* title;  // "Lowpass pi": the report's headings
    const char* legend; // "lowpass pi": the plot's legend
    Rgb colour;         // of its curves
    std::vector<Placement> arms;
    std::vector<PartSlot> parts; // from the R1 end
    DesignFunction design;
};

// shunt C1, series Ls, shunt C2.
const Topology& lowpassPi();
// series C1, shunt Lp, series C2.
const Topology& highpassT();
// The pair the program designs: the lowpass pi, then the highpass T.
const std::vector<const Topology*>& pairTopologies();

// A valve amplifier's output tank: shunt C1 (tune), series L1, shunt C2
// (load), under the key "pi"; designed from the state with Q = R1 / X(C1).
const Topology& tankPi();
// The tank's pi-L: the pi to the middle resistance sqrt(R1 R2), then a
// series L2 to R2, the two capacitors at the middle one part C2.
const Topology& tankPiL();

const char* placementName(Placement placement); // "series" or "shunt"

// The part in a slot of the topology at the value a design gives it, the
// design's pF and nH turned to F and H.
Part capacitorOfPicofarads(float pF);
Part inductorOfNanohenries(float nH);

} // namespace vorb::rf
