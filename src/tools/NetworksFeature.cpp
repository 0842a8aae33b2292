// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Every network: its parts side by side, the six rows of the response table,
// RL at fx, and with lossy parts the loss at fo. In the document each network
// carries its topology and each part its place and arm, so that a reader can
// rebuild the network from the document alone.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace vorb::tools {

namespace {

constexpr int kColumnWidth = 30; // of each network but the last

// The texts side by side, each but the last in its column.
std::string sideBySide(const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t n = 0; n < texts.size(); ++n)
        line += n + 1 < texts.size() ? format("%-*s", kColumnWidth, texts[n].c_str()) : texts[n];
    line.erase(line.find_last_not_of(' ') + 1); // where the last networks have no such part
    return line + "\n";
}

std::string partText(const rf::Ladder& ladder, std::size_t i) {
    if (i >= ladder.parts.size()) return {};
    return format("  %-3s%12s  %s", rf::partName(ladder, i), engineering(ladder.parts[i]).c_str(),
                  rf::placementName(rf::placement(ladder, i)));
}

class NetworksFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override { (void)options; }

    void report(const Analysis& run, std::ostream& out) const override {
        std::vector<std::string> titles;
        std::size_t mostParts = 0;
        for (const NetworkAnalysis& n : run.networks) {
            titles.emplace_back(n.topology().title);
            mostParts = std::max(mostParts, n.built.parts.size());
        }
        out << "\n" << sideBySide(titles);
        for (std::size_t i = 0; i < mostParts; ++i) {
            std::vector<std::string> parts;
            for (const NetworkAnalysis& n : run.networks)
                parts.push_back(partText(n.built, i));
            out << sideBySide(parts);
        }
        out << "\n" << format("%12s", "f MHz");
        for (const NetworkAnalysis& n : run.networks)
            out << format("  %12s", (std::string(n.topology().name) + " G").c_str());
        out << "\n";
        for (std::size_t row = 0; row < run.rowHz.size(); ++row) {
            out << format("%12.6g", run.rowHz[row] / 1e6);
            for (const NetworkAnalysis& n : run.networks)
                out << format("  %9.3f dB", shownDb(n.figures.rows[row].G_dB));
            out << "\n";
        }
        out << format("RL at %s %g MHz:", run.plan.fxName, run.rowHz[kFxRow] / 1e6);
        for (std::size_t k = 0; k < run.networks.size(); ++k) {
            const NetworkAnalysis& n = run.networks[k];
            out << format("%s %s %.3f dB", k == 0 ? "" : ",", n.topology().name,
                          shownDb(n.figures.rows[kFxRow].RL_dB));
        }
        out << "\n";
        if (!lossy(run.losses)) return;
        for (const NetworkAnalysis& n : run.networks) {
            const rf::PointAnalysis& p = n.figures.atFo;
            out << format("Loss at fo, %s: %.3f dB, of which %.3f dB dissipated in the parts\n",
                          n.topology().name, shownDb(-p.G_dB), shownDb(p.dissipated_dB));
        }
    }

    void addNetworkJson(const Analysis& run, const NetworkAnalysis& n, Json& net) const override {
        Json parts;
        for (std::size_t i = 0; i < n.ideal.parts.size(); ++i)
            parts[rf::partName(n.ideal, i)] = {
                {"ideal", n.ideal.parts[i].value},
                {"built", n.built.parts[i].value},
                {"unit", unitOf(n.ideal.parts[i])},
                {"place", rf::placementName(rf::placement(n.ideal, i))},
                {"arm", rf::armOf(n.ideal, i)}};
        Json rows = Json::array();
        for (std::size_t row = 0; row < n.figures.rows.size(); ++row)
            rows.push_back({{"f_MHz", decimalOf(run.state().response.freq[row])},
                            {"G_dB", n.figures.rows[row].G_dB}});
        const rf::PointAnalysis& atFo = n.figures.atFo;
        net["parts"] = std::move(parts);
        net["rows"] = std::move(rows);
        net["RL_fx_dB"] = n.figures.rows[kFxRow].RL_dB;
        net["at_fo"] = {
            {"G_dB", atFo.G_dB}, {"RL_dB", atFo.RL_dB}, {"dissipated_dB", atFo.dissipated_dB}};
    }
};

} // namespace

std::unique_ptr<Feature> networksFeature() {
    return std::make_unique<NetworksFeature>();
}

} // namespace vorb::tools
