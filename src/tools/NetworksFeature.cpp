// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Both networks: their parts, the six rows of the response table, RL at fx,
// and with lossy parts the loss at fo.
#include "tools/Features.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <cmath>

namespace vorb::tools {

namespace {

const char* placementText(rf::Topology topology, int index) {
    return rf::placement(topology, index) == rf::Placement::series ? "series" : "shunt";
}

class NetworksFeature final : public Feature {
public:
    void addOptions(CLI::App& app) override { (void)app; }

    void report(const DesignRun& run, std::ostream& out) const override {
        out << "\n"
            << format("%-30s%s\n", networkTitle(rf::Topology::lowpassPi),
                      networkTitle(rf::Topology::highpassT));
        for (int i = 0; i < rf::kLadderParts; ++i) {
            for (int n = 0; n < kNetworks; ++n) {
                const rf::Ladder& ladder = run.built[n];
                const std::string part =
                    format("  %-3s%12s  %s", rf::partName(ladder.topology, i),
                           engineering(ladder.parts[i]).c_str(), placementText(ladder.topology, i));
                out << (n == 0 ? format("%-30s", part.c_str()) : part + "\n");
            }
        }
        out << "\n" << format("%12s  %12s  %12s\n", "f MHz", "lowpass G", "highpass G");
        const auto f = run.rowFrequencies();
        for (int row = 0; row < kResponseRows; ++row)
            out << format("%12.6g  %9.3f dB  %9.3f dB\n", f[row] / 1e6,
                          shownDb(run.analyse(0, f[row]).G_dB),
                          shownDb(run.analyse(1, f[row]).G_dB));
        out << format("RL at fx %g MHz: lowpass %.3f dB, highpass %.3f dB\n", f[kFxRow] / 1e6,
                      shownDb(run.analyse(0, f[kFxRow]).RL_dB),
                      shownDb(run.analyse(1, f[kFxRow]).RL_dB));
        if (!lossy(run.losses)) return;
        for (int n = 0; n < kNetworks; ++n) {
            const rf::PointAnalysis p = run.analyse(n, run.foHz());
            out << format("Loss at fo, %s: %.3f dB, of which %.3f dB dissipated in the parts\n",
                          rf::topologyName(run.built[n].topology), shownDb(-p.G_dB),
                          shownDb(p.dissipated_dB));
        }
    }

    void addJson(const DesignRun& run, Json& doc) const override {
        const auto f = run.rowFrequencies();
        for (int n = 0; n < kNetworks; ++n) {
            const rf::Ladder& ideal = run.ideal[n];
            Json parts;
            for (int i = 0; i < rf::kLadderParts; ++i)
                parts[rf::partName(ideal.topology, i)] = {{"ideal", ideal.parts[i].value},
                                                          {"built", run.built[n].parts[i].value},
                                                          {"unit", unitOf(ideal.parts[i])}};
            Json rows = Json::array();
            for (int row = 0; row < kResponseRows; ++row)
                rows.push_back({{"f_MHz", decimalOf(run.state.response.freq[row])},
                                {"G_dB", run.analyse(n, f[row]).G_dB}});
            const rf::PointAnalysis atFo = run.analyse(n, run.foHz());
            // Key by key: what a feature earlier in the list put here stays.
            Json& net = doc[rf::topologyName(ideal.topology)];
            net["parts"] = std::move(parts);
            net["rows"] = std::move(rows);
            net["RL_fx_dB"] = run.analyse(n, f[kFxRow]).RL_dB;
            net["at_fo"] = {
                {"G_dB", atFo.G_dB}, {"RL_dB", atFo.RL_dB}, {"dissipated_dB", atFo.dissipated_dB}};
        }
    }
};

} // namespace

std::unique_ptr<Feature> networksFeature() {
    return std::make_unique<NetworksFeature>();
}

} // namespace vorb::tools
