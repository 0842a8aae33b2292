// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Topology.h"

#include "rf/TankDesign.h"

namespace vorb::rf {

namespace {

// Builds the records for the lowpass pi, highpass T, tank pi and tank pi-L, with the functions
// that turn a SectionState into part values. The lowpass and highpass functions read components
// already held in state.design and only convert units, while the two tank functions design afresh
// from state.inputs on each call. Each record is a function-local static, built on first use and
// handed out by reference, so its address stays good. Position alone ties a design function's
// values to its record's slots, so both must keep the same order.
constexpr double kFaradsPerPicofarad = 1e-12;
constexpr double kHenriesPerNanohenry = 1e-9;

std::vector<Part> lowpassParts(const SectionState& state) {
    const LowpassComponents& c = state.design.lowpass;
    return {capacitorOfPicofarads(c.C1), inductorOfNanohenries(c.Ls), capacitorOfPicofarads(c.C2)};
}

std::vector<Part> highpassParts(const SectionState& state) {
    const HighpassComponents& c = state.design.highpass;
    return {capacitorOfPicofarads(c.C1), inductorOfNanohenries(c.Lp), capacitorOfPicofarads(c.C2)};
}

// The scaling is done in double, so 7 MHz gives 7e6 Hz and the only rounding carried in is the
// float's own.
double megahertzToHz(float fo) {
    return static_cast<double>(fo) * 1e6;
}

std::vector<Part> tankPiParts(const SectionState& state) {
    const Inputs& in = state.inputs;
    // QDefinition::r1 takes Q1 as R1 / X(C1): R1 = 2000 and Q1 = 10 put C1 at 200 ohm at fo.
    const PiDesign d = designPi(in.R1, in.R2, megahertzToHz(in.fo), in.Q1, QDefinition::r1);
    return {{PartKind::capacitor, d.C1}, {PartKind::inductor, d.L}, {PartKind::capacitor, d.C2}};
}

std::vector<Part> tankPiLParts(const SectionState& state) {
    const Inputs& in = state.inputs;
    // The middle resistance is the geometric mean of the ends, so 5000 and 50 ohm meet at 500.
    const PiLDesign d = designPiL(in.R1, in.R2, defaultMiddleResistance(in.R1, in.R2),
                                  megahertzToHz(in.fo), in.Q1, QDefinition::r1);
    // C2() stands for both capacitors at the middle node, which is why there are four parts and
    // not five.
    return {{PartKind::capacitor, d.pi.C1},
            {PartKind::inductor, d.pi.L},
            {PartKind::capacitor, d.C2()},
            {PartKind::inductor, d.L2}};
}

} // namespace

Part capacitorOfPicofarads(float pF) {
    return {PartKind::capacitor, static_cast<double>(pF) * kFaradsPerPicofarad};
}

Part inductorOfNanohenries(float nH) {
    return {PartKind::inductor, static_cast<double>(nH) * kHenriesPerNanohenry};
}

const Topology& lowpassPi() {
    // The number in each slot indexes the arms list, so inserting an arm means renumbering the
    // slots after it.
    static const Topology t{"pi",
                            "lowpass",
                            "Lowpass pi",
                            "lowpass pi",
                            {0.12, 0.37, 0.75},
                            {Placement::shunt, Placement::series, Placement::shunt},
                            {{"C1", PartKind::capacitor, 0},
                             {"Ls", PartKind::inductor, 1},
                             {"C2", PartKind::capacitor, 2}},
                            lowpassParts};
    return t;
}

const Topology& highpassT() {
    static const Topology t{"t",
                            "highpass",
                            "Highpass T",
                            "highpass T",
                            {0.85, 0.28, 0.06},
                            {Placement::series, Placement::shunt, Placement::series},
                            {{"C1", PartKind::capacitor, 0},
                             {"Lp", PartKind::inductor, 1},
                             {"C2", PartKind::capacitor, 2}},
                            highpassParts};
    return t;
}

const std::vector<const Topology*>& pairTopologies() {
    static const std::vector<const Topology*> pair{&lowpassPi(), &highpassT()};
    return pair;
}

const Topology& tankPi() {
    // The key is the same as lowpassPi()'s; name is what tells the two records apart.
    static const Topology t{"pi",
                            "pi",
                            "Tank pi",
                            "pi",
                            {0.12, 0.37, 0.75},
                            {Placement::shunt, Placement::series, Placement::shunt},
                            {{"C1", PartKind::capacitor, 0},
                             {"L1", PartKind::inductor, 1},
                             {"C2", PartKind::capacitor, 2}},
                            tankPiParts};
    return t;
}

const Topology& tankPiL() {
    static const Topology t{
        "pi-l",
        "pi-l",
        "Tank pi-L",
        "pi-L",
        {0.55, 0.20, 0.60},
        {Placement::shunt, Placement::series, Placement::shunt, Placement::series},
        {{"C1", PartKind::capacitor, 0},
         {"L1", PartKind::inductor, 1},
         {"C2", PartKind::capacitor, 2},
         {"L2", PartKind::inductor, 3}},
        tankPiLParts};
    return t;
}

const char* placementName(Placement placement) {
    // Anything but series reads as "shunt", so a further enumerator would need its own case here.
    return placement == Placement::series ? "series" : "shunt";
}

} // namespace vorb::rf
