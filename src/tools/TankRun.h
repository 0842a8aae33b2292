// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// vorb-design tank: a valve amplifier's output tank for each band. Each
// band's network is one more topology with its design fixed, analysed by
// the one analysis of a run (losses, standard values, tolerances, sweeps),
// and then as a tank: retuned to the band's edges with the coils held, its
// harmonics from the plate current's pulse, its efficiency, its stress at
// the power delivered to the load, and its coils.
#include "rf/AirCoil.h"
#include "rf/AmateurBands.h"
#include "rf/PlateCurrent.h"
#include "rf/TankAnalysis.h"
#include "rf/TankDesign.h"
#include "rf/TankRetune.h"
#include "tools/Analysis.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorb::tools {

struct CoilForm {
    double d_mm = 0, pitch_mm = 0;
};

// What the tank's own options ask for, checked.
struct TankSettings {
    double R1 = 0, R2 = 50; // ohm, as the analysis holds them
    std::optional<double> plateV, plateA;
    std::optional<rf::AmplifierClass> amplifierClass;
    const rf::Topology* topology = nullptr; // rf::tankPi() or rf::tankPiL()
    double Rmid = 0;                        // pi-L only
    double Q = 12;
    rf::QDefinition qDefinition = rf::QDefinition::r1;
    double cout_F = 0;
    std::vector<rf::Band> bands;
    double conductionDeg = 0;
    std::optional<double> spurLimitDb; // else by frequency
    std::optional<double> power_W;     // delivered to the load
    std::optional<double> swr;
    std::optional<CoilForm> coil;
};

// One band's network: the topology with this band's design, named for it.
struct BandNetwork {
    std::string name, title, legend;
    rf::Topology topology;
};

struct TankBand {
    rf::Band band;
    double fHz = 0; // the design frequency, as the analysis holds it
    std::unique_ptr<BandNetwork> network;
    Analysis run; // of this band's network alone
    rf::TankNetwork built;
    rf::BandRetune retune;
    double spurLimitDb = 0;
    std::vector<rf::HarmonicLevel> harmonics;
    rf::TankPower power; // at --power, else at 1 W
    std::optional<rf::TankStress> stress;
    std::optional<rf::TankWorstStress> worst;
    std::vector<std::optional<rf::AirCoil>> coils; // per part, for the inductors

    [[nodiscard]] const NetworkAnalysis& analysed() const { return run.networks.front(); }
    [[nodiscard]] double fMHz() const { return fHz / 1e6; }
};

struct TankRun {
    TankSettings settings;
    std::vector<TankBand> bands;
    rf::TankRanges ranges;
};

// The plan of one band's analysis before the shared features fill it in:
// the band's design frequency, R1, R2 and Q as inputs.
RunPlan bandPlan(const TankSettings& settings, const rf::Band& band);

// The band's network, named for it (band_40m) and not yet designed: the
// options that name networks (--part, --solve) are read against these.
std::unique_ptr<BandNetwork> bandNetwork(const TankSettings& settings, const rf::Band& band);

// The band's network designed and analysed. The plan as the features left
// it; refuses (UsageError) a Q the design cannot take.
TankBand analyseBand(const TankSettings& settings, const rf::Band& band, const RunPlan& plan,
                     std::unique_ptr<BandNetwork> network);

// The capacitor ranges over the bands, with their flags.
rf::TankRanges tankRanges(const TankSettings& settings, const std::vector<TankBand>& bands);

// The tank's network as the rf analyses walk it, from a ladder of its topology.
rf::TankNetwork tankNetworkOf(const rf::Ladder& ladder);

} // namespace vorb::tools
