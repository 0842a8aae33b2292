// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The two designed networks as three-part ladders, in order from the R1 end,
// and their solution between a source and a load.
#include "calc/SectionDesign.h"
#include "rf/Parts.h"
#include "rf/TwoPort.h"

#include <array>

namespace vorb::rf {

enum class Topology {
    lowpassPi, // shunt C1, series Ls, shunt C2
    highpassT, // series C1, shunt Lp, series C2
};

inline constexpr int kLadderParts = 3;

struct Ladder {
    Topology topology;
    std::array<Part, kLadderParts> parts; // from the R1 end
};

enum class Placement { series, shunt };

// Where the part at index (from the R1 end) sits in the ladder.
Placement placement(Topology topology, int index);
// The part's name as the program shows it: C1, Ls, C2 or C1, Lp, C2.
const char* partName(Topology topology, int index);
// "lowpass" or "highpass".
const char* topologyName(Topology topology);

// The design's parts converted from pF and nH to F and H.
Ladder lowpassLadder(const SectionDesign& design);
Ladder highpassLadder(const SectionDesign& design);

Abcd ladderAbcd(const Ladder& ladder, double f, const Losses& losses);

// Voltage across and current through one part, as phasors.
struct PartState {
    Complex V, I;
};

struct LadderSolution {
    std::array<PartState, kLadderParts> parts;
    Complex V1, I1; // at the R1 end, I1 into the network
    Complex V2, I2; // across the load, I2 into the load
};

// The ladder driven by a source of EMF emf behind Zs and loaded by ZL, at f.
// Phasors come out in the units of emf (RMS in gives RMS out).
LadderSolution solveLadder(const Ladder& ladder, double f, const Losses& losses, Complex emf,
                           Complex Zs, Complex ZL);

// The RMS EMF behind R1 that makes P (W) available from the source.
double emfForAvailablePower(double P, double R1);

} // namespace vorb::rf
