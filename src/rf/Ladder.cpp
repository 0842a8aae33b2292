// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Ladder.h"

#include <cmath>

namespace vorb::rf {

namespace {

constexpr double kFaradsPerPicofarad = 1e-12;
constexpr double kHenriesPerNanohenry = 1e-9;

struct TopologyTable {
    std::array<Placement, kLadderParts> placement;
    std::array<const char*, kLadderParts> names;
    const char* name;
};

constexpr TopologyTable kLowpassPi{
    {Placement::shunt, Placement::series, Placement::shunt}, {"C1", "Ls", "C2"}, "lowpass"};
constexpr TopologyTable kHighpassT{
    {Placement::series, Placement::shunt, Placement::series}, {"C1", "Lp", "C2"}, "highpass"};

const TopologyTable& table(Topology topology) {
    return topology == Topology::lowpassPi ? kLowpassPi : kHighpassT;
}

Part capacitor(float pF) {
    return {PartKind::capacitor, static_cast<double>(pF) * kFaradsPerPicofarad};
}

Part inductor(float nH) {
    return {PartKind::inductor, static_cast<double>(nH) * kHenriesPerNanohenry};
}

} // namespace

Placement placement(Topology topology, int index) {
    return table(topology).placement[index];
}

const char* partName(Topology topology, int index) {
    return table(topology).names[index];
}

const char* topologyName(Topology topology) {
    return table(topology).name;
}

Ladder lowpassLadder(const SectionDesign& design) {
    const LowpassComponents& c = design.lowpass;
    return {Topology::lowpassPi, {capacitor(c.C1), inductor(c.Ls), capacitor(c.C2)}};
}

Ladder highpassLadder(const SectionDesign& design) {
    const HighpassComponents& c = design.highpass;
    return {Topology::highpassT, {capacitor(c.C1), inductor(c.Lp), capacitor(c.C2)}};
}

Abcd ladderAbcd(const Ladder& ladder, double f, const Losses& losses) {
    Abcd m;
    for (int i = 0; i < kLadderParts; ++i) {
        const Complex Z = partImpedance(ladder.parts[i], f, losses);
        m = m * (placement(ladder.topology, i) == Placement::series
                     ? seriesElement(Z)
                     : shuntElement(std::conj(Z) / std::norm(Z)));
    }
    return m;
}

LadderSolution solveLadder(const Ladder& ladder, double f, const Losses& losses, Complex emf,
                           Complex Zs, Complex ZL) {
    // Walk from the load back to the source with one ampere into the load,
    // then scale everything to the source's EMF.
    LadderSolution s;
    s.I2 = 1.0;
    s.V2 = ZL;
    Complex V = s.V2, I = s.I2;
    for (int i = kLadderParts - 1; i >= 0; --i) {
        const Complex Z = partImpedance(ladder.parts[i], f, losses);
        if (placement(ladder.topology, i) == Placement::series) {
            s.parts[i] = {Z * I, I};
            V += Z * I;
        } else {
            s.parts[i] = {V, V / Z};
            I += V / Z;
        }
    }
    s.V1 = V;
    s.I1 = I;
    const Complex k = emf / (V + Zs * I);
    for (PartState& p : s.parts) {
        p.V *= k;
        p.I *= k;
    }
    s.V1 *= k;
    s.I1 *= k;
    s.V2 *= k;
    s.I2 *= k;
    return s;
}

double emfForAvailablePower(double P, double R1) {
    return std::sqrt(4.0 * P * R1);
}

} // namespace vorb::rf
