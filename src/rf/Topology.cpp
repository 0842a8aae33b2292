// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Topology.h"

namespace vorb::rf {

namespace {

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

} // namespace

Part capacitorOfPicofarads(float pF) {
    return {PartKind::capacitor, static_cast<double>(pF) * kFaradsPerPicofarad};
}

Part inductorOfNanohenries(float nH) {
    return {PartKind::inductor, static_cast<double>(nH) * kHenriesPerNanohenry};
}

const Topology& lowpassPi() {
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

const char* placementName(Placement placement) {
    return placement == Placement::series ? "series" : "shunt";
}

} // namespace vorb::rf
