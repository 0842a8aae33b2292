// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/TankRun.h"

#include "calc/ResponseAnalysis.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

#include <algorithm>

namespace vorb::tools {

namespace {

// Turns the tank settings and one band into that band's analysed tank. A plan and a named network
// are made first, so that options can still be applied to the plan. analyseBand then fixes the
// parts, runs the general analysis on that single topology and feeds the ladder it built to the
// retune, harmonic, power and stress calculations. The plan may point at the network's topology,
// so the same network object must be handed on to analyseBand. Once the bands are done, their
// retunes together give the capacitor ranges.
constexpr double kHzPerMHz = 1e6;

// The order C1, L, C2, then L2 for the pi-L, matters because tankNetworkOf picks the capacitors by
// index. Any topology other than the pi-L is designed as a pi. A design the maths refuses surfaces
// as a usage error on --q.
std::vector<rf::Part> designedParts(const TankSettings& s, double fHz) {
    try {
        if (s.topology == &rf::tankPiL()) {
            const rf::PiLDesign d = rf::designPiL(s.R1, s.R2, s.Rmid, fHz, s.Q, s.qDefinition);
            return {{rf::PartKind::capacitor, d.pi.C1},
                    {rf::PartKind::inductor, d.pi.L},
                    {rf::PartKind::capacitor, d.C2()},
                    {rf::PartKind::inductor, d.L2}};
        }
        const rf::PiDesign d = rf::designPi(s.R1, s.R2, fHz, s.Q, s.qDefinition);
        return {{rf::PartKind::capacitor, d.C1},
                {rf::PartKind::inductor, d.L},
                {rf::PartKind::capacitor, d.C2}};
    } catch (const rf::TankRefusal& e) {
        throw UsageError("--q", e.what());
    }
}

} // namespace

std::unique_ptr<BandNetwork> bandNetwork(const TankSettings& s, const rf::Band& band) {
    auto n = std::make_unique<BandNetwork>();
    // The netlist names its nodes and vectors after the network, and
    // ngspice takes only names that start with a letter.
    n->name = "band_" + band.name;
    std::replace_if(
        n->name.begin(), n->name.end(), [](char c) { return c == '.' || c == '-'; }, '_');
    n->title = band.name + " " + s.topology->legend;
    n->legend = band.name;
    n->topology = *s.topology;
    // These pointers look into the strings of the same heap object. They stay good when the
    // unique_ptr moves, but would dangle if the BandNetwork were copied and the source destroyed,
    // or if a string were changed afterwards.
    n->topology.name = n->name.c_str();
    n->topology.title = n->title.c_str();
    n->topology.legend = n->legend.c_str();
    return n;
}

namespace {

std::vector<std::optional<rf::AirCoil>> coilsOf(const rf::TankNetwork& net,
                                                const std::optional<CoilForm>& form) {
    std::vector<std::optional<rf::AirCoil>> coils(net.parts.size());
    if (!form) return coils;
    for (std::size_t i = 0; i < net.parts.size(); ++i)
        if (net.parts[i].part.kind == rf::PartKind::inductor)
            coils[i] = rf::airCoilFor(net.parts[i].part.value, form->d_mm, form->pitch_mm);
    return coils;
}

// True when --part gives or --solve re-solves a coil of the band.
bool ownCoils(const NetworkAnalysis& n, const RunPlan& plan) {
    const auto coil = [&](std::size_t i) {
        return n.built.parts[i].kind == rf::PartKind::inductor;
    };
    // A given part belongs to this band when its network pointer is the address of this very
    // topology; names are not compared.
    for (const GivenPart& g : plan.givenParts)
        if (g.network == &n.topology() && coil(g.part)) return true;
    return n.solved && std::any_of(n.solved->parts.begin(), n.solved->parts.end(), coil);
}

} // namespace

rf::TankNetwork tankNetworkOf(const rf::Ladder& ladder) {
    rf::TankNetwork net;
    for (std::size_t i = 0; i < ladder.parts.size(); ++i)
        net.parts.push_back({rf::partName(ladder, i),
                             rf::placement(ladder, i) == rf::Placement::series
                                 ? rf::ArmPlace::series
                                 : rf::ArmPlace::shunt,
                             ladder.parts[i]});
    // Indexes into the parts: 0 is C1 and 2 is C2 for both the pi and the pi-L, whose L2 follows
    // at 3.
    net.tune = 0;
    net.load = 2;
    return net;
}

RunPlan bandPlan(const TankSettings& s, const rf::Band& band) {
    RunPlan plan;
    // The single-precision inputs are what the analysis takes fo from; the
    // band is designed at the decimal they read back as.
    const auto fo = static_cast<float>(band.design_Hz() / kHzPerMHz);
    plan.inputs = Inputs{.fo = fo,
                         .fx = static_cast<float>(band.high_Hz / kHzPerMHz),
                         .R1 = static_cast<float>(s.R1),
                         .R2 = static_cast<float>(s.R2),
                         .Q1 = static_cast<float>(s.Q)};
    plan.state.inputs = plan.inputs;
    plan.state.response.freq = responseFrequencies(plan.inputs);
    plan.foName = "f";
    return plan;
}

TankBand analyseBand(const TankSettings& s, const rf::Band& band, const RunPlan& plan,
                     std::unique_ptr<BandNetwork> network) {
    TankBand b;
    b.band = band;
    b.fHz = plan.foHz();
    b.network = std::move(network);
    // The parts are worked out here, once, so a refused Q throws before the analysis starts; the
    // design then returns the same parts whatever section state it is passed.
    b.network->topology.design = [parts = designedParts(s, b.fHz)](const SectionState&) {
        return parts;
    };
    b.run = analyse(plan, {&b.network->topology});
    const rf::Losses& losses = b.run.losses;
    b.built = tankNetworkOf(b.analysed().built);
    b.retune = rf::retuneBand(b.built, band, s.R1, s.R2, losses);
    // Has to follow the line above, which replaces the whole retune.
    b.retune.ownCoils = ownCoils(b.analysed(), plan);
    b.spurLimitDb = s.spurLimitDb ? *s.spurLimitDb : rf::defaultSpurLimitDb(b.fHz);
    b.harmonics = rf::harmonicLevels(b.built, b.fHz, s.R2, losses, s.conductionDeg, b.spurLimitDb);
    b.power = rf::tankPower(b.built, b.fHz, s.R2, losses, s.power_W.value_or(1));
    const double plateV = s.plateV.value_or(0);
    if (s.power_W) {
        b.stress = rf::tankStress(b.built, b.fHz, s.R2, losses, *s.power_W, plateV);
        // Without a power there is neither stress nor worst case, even when an SWR is given.
        if (s.swr)
            b.worst =
                rf::tankStressOverSwr(b.built, b.fHz, s.R2, losses, *s.power_W, plateV, *s.swr);
    }
    b.coils = coilsOf(b.built, s.coil);
    return b;
}

rf::TankRanges tankRanges(const TankSettings& s, const std::vector<TankBand>& bands) {
    std::vector<rf::BandRetune> retunes;
    for (const TankBand& b : bands)
        retunes.push_back(b.retune);
    return rf::capacitorRanges(retunes, s.cout_F);
}

} // namespace vorb::tools
