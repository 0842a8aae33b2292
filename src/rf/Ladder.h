// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A network as a ladder: its topology and its parts, in the order of the
// topology's slots from the R1 end; its chain matrix and its solution between
// a source and a load.
#include "calc/SectionCalculation.h"
#include "rf/Parts.h"
#include "rf/Topology.h"
#include "rf/TwoPort.h"

#include <vector>

namespace vorb::rf {

struct Ladder {
    const Topology* topology = nullptr;
    std::vector<Part> parts; // one per slot of the topology
};

// The topology's parts as its design function gives them for the state.
Ladder designedLadder(const Topology& topology, const SectionState& state);

// Where the part at index (from the R1 end) sits: in a series or a shunt arm.
Placement placement(const Ladder& ladder, std::size_t index);
// The part's name as the program shows it: C1, Ls, C2 or C1, Lp, C2.
const char* partName(const Ladder& ladder, std::size_t index);
// The index of the part's arm from the R1 end.
int armOf(const Ladder& ladder, std::size_t index);

Abcd ladderAbcd(const Ladder& ladder, double f, const Losses& losses);

// The chain matrix at f and its derivative by omega, element by element.
struct AbcdSlope {
    Abcd m, dm;
};
AbcdSlope ladderAbcdSlope(const Ladder& ladder, double f, const Losses& losses);

// Voltage across and current through one part, as phasors.
struct PartState {
    Complex V, I;
};

struct LadderSolution {
    std::vector<PartState> parts;
    Complex V1, I1; // at the R1 end, I1 into the network
    Complex V2, I2; // across the load, I2 into the load
};

// The ladder driven by a source of EMF emf behind Zs and loaded by ZL, at f.
// Phasors come out in the units of emf (RMS in gives RMS out).
LadderSolution solveLadder(const Ladder& ladder, double f, const Losses& losses, Complex emf,
                           Complex Zs, Complex ZL);

// The power into the network over the power into the load ZL, in dB, as
// 1 + the power the parts' resistances turn to heat over the load's: from
// each part's own current, so that ideal parts dissipate exactly nothing and
// no difference of two nearly equal powers is taken. Re ZL must lie above 0.
double partsDissipationDb(const Ladder& ladder, double f, const Losses& losses, Complex ZL);

// The RMS EMF behind R1 that makes P (W) available from the source.
double emfForAvailablePower(double P, double R1);

} // namespace vorb::rf
