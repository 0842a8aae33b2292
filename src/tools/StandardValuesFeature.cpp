// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Parts from the standard series: --series for both kinds, --series-l and
// --series-c for one. The built ladders take the nearest values; the report
// sets their response beside the ideal one, and ranks the trios of
// neighbouring values by the worst RL over a band around fo (--band).
#include "rf/BuiltNetwork.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

constexpr double kDefaultBandPercent = 2;
constexpr int kNeighboursEachSide = 2;
constexpr int kCombinationsShown = 5;

std::optional<rf::ESeries> seriesOption(const char* option, const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (const auto s = rf::parseSeries(text)) return s;
    throw UsageError(option, "'" + text + "' is no series (E6, E12, E24, E48, E96 or E192)");
}

Json seriesJson(const std::optional<rf::ESeries>& s) {
    return s ? Json(std::string(rf::seriesName(*s))) : Json(nullptr);
}

std::string seriesText(const std::optional<rf::ESeries>& s) {
    return s ? std::string(rf::seriesName(*s)) : std::string("ideal");
}

class StandardValuesFeature final : public Feature {
public:
    void addOptions(CLI::App& app) override {
        app.add_option("--series", both_, "snap every part to a standard series (default: ideal)")
            ->type_name("E6|E12|E24|E48|E96|E192")
            ->group("Parts");
        app.add_option("--series-l", inductors_, "series of the inductors (default: --series)")
            ->type_name("SERIES")
            ->group("Parts");
        app.add_option("--series-c", capacitors_, "series of the capacitors (default: --series)")
            ->type_name("SERIES")
            ->group("Parts");
        app.add_option("--band", bandText_,
                       "half-width of the band around fo the best combination is judged over, "
                       "percent of fo (default: 2)")
            ->type_name("PERCENT")
            ->group("Parts");
    }

    void prepare(DesignRun& run) override {
        const auto both = seriesOption("--series", both_);
        series_.inductors = inductors_.empty() ? both : seriesOption("--series-l", inductors_);
        series_.capacitors = capacitors_.empty() ? both : seriesOption("--series-c", capacitors_);
        band_ = bandText_.empty() ? kDefaultBandPercent / 100
                                  : parsePercent("--band", bandText_, "a band");
        run.series = series_;
        if (!active()) return;
        for (int n = 0; n < kNetworks; ++n)
            run.built[n] = rf::snapLadder(run.ideal[n], series_);
    }

    void report(const DesignRun& run, std::ostream& out) const override {
        if (!active()) return;
        out << "\nStandard values: inductors " << seriesText(series_.inductors) << ", capacitors "
            << seriesText(series_.capacitors) << " (nearest on a log scale)\n";
        for (int n = 0; n < kNetworks; ++n)
            reportNetwork(run, n, out);
        for (int n = 0; n < kNetworks; ++n)
            reportCombinations(run, n, out);
    }

    void addJson(const DesignRun& run, Json& doc) const override {
        if (!active()) return;
        doc["series"] = {{"inductors", seriesJson(series_.inductors)},
                         {"capacitors", seriesJson(series_.capacitors)}};
        for (int n = 0; n < kNetworks; ++n) {
            Json& net = doc[rf::topologyName(run.ideal[n].topology)];
            net["ideal_response"] = idealResponseJson(run, n);
            net["best_combinations"] = combinationsJson(run, n);
        }
    }

private:
    bool active() const { return series_.inductors || series_.capacitors; }

    rf::CombinationSearch search(const DesignRun& run, int n) const {
        return rf::bestCombinations(
            run.ideal[n], series_,
            {run.foHz(), run.terms, band_, kNeighboursEachSide, kCombinationsShown}, run.losses);
    }

    static rf::PointAnalysis idealAt(const DesignRun& run, int n, double f) {
        return rf::analysePoint(run.ideal[n], f, run.terms, run.losses, {});
    }

    static void reportNetwork(const DesignRun& run, int n, std::ostream& out) {
        const rf::Ladder& ideal = run.ideal[n];
        out << format("  %-22s%14s%14s%10s\n", networkTitle(ideal.topology), "ideal", "built",
                      "off by");
        for (int i = 0; i < rf::kLadderParts; ++i) {
            const double a = ideal.parts[i].value, b = run.built[n].parts[i].value;
            out << format("    %-20s%14s%14s%+9.2f%%\n", rf::partName(ideal.topology, i),
                          engineering(ideal.parts[i]).c_str(),
                          engineering(run.built[n].parts[i]).c_str(), 100 * (b / a - 1));
        }
        const auto f = run.rowFrequencies();
        out << format("    %-20s%11.2f dB%11.2f dB\n", "RL at fo",
                      idealAt(run, n, run.foHz()).RL_dB, run.analyse(n, run.foHz()).RL_dB);
        out << format("    %-20s%11.2f dB%11.2f dB\n", "RL at fx", idealAt(run, n, f[kFxRow]).RL_dB,
                      run.analyse(n, f[kFxRow]).RL_dB);
        for (int row = 0; row < kResponseRows; ++row)
            out << format(
                "    %-20s%11.3f dB%11.3f dB\n", format("G at %g MHz", f[row] / 1e6).c_str(),
                shownDb(idealAt(run, n, f[row]).G_dB), shownDb(run.analyse(n, f[row]).G_dB));
    }

    void reportCombinations(const DesignRun& run, int n, std::ostream& out) const {
        const rf::CombinationSearch s = search(run, n);
        const rf::Topology t = run.ideal[n].topology;
        out << format("\nBest combinations, %s: worst RL over fo +-%g %%, %d trios tried, the "
                      "nearest values rank %d\n",
                      networkTitle(t), 100 * s.band, s.tried, s.nearestRank);
        out << format("  %2s", "#");
        for (int i = 0; i < rf::kLadderParts; ++i)
            out << format("%12s", rf::partName(t, i));
        out << format("%14s%14s\n", "worst RL", "RL at fo");
        for (std::size_t r = 0; r < s.ranked.size(); ++r) {
            const rf::Combination& c = s.ranked[r];
            out << format("  %2zu", r + 1);
            for (int i = 0; i < rf::kLadderParts; ++i)
                out << format("%12s",
                              engineering({run.ideal[n].parts[i].kind, c.values[i]}).c_str());
            out << format("%11.2f dB%11.2f dB%s\n", c.match.worstRL_dB, c.match.RL_fo_dB,
                          c.nearest ? "  (nearest)" : "");
        }
    }

    Json idealResponseJson(const DesignRun& run, int n) const {
        const auto f = run.rowFrequencies();
        Json rows = Json::array();
        for (int row = 0; row < kResponseRows; ++row)
            rows.push_back({{"f_MHz", decimalOf(run.state.response.freq[row])},
                            {"G_dB", idealAt(run, n, f[row]).G_dB}});
        return {{"rows", std::move(rows)},
                {"RL_fo_dB", idealAt(run, n, run.foHz()).RL_dB},
                {"RL_fx_dB", idealAt(run, n, f[kFxRow]).RL_dB}};
    }

    Json combinationsJson(const DesignRun& run, int n) const {
        const rf::CombinationSearch s = search(run, n);
        const rf::Ladder& ideal = run.ideal[n];
        Json ranked = Json::array();
        for (const rf::Combination& c : s.ranked) {
            Json values;
            for (int i = 0; i < rf::kLadderParts; ++i)
                values[rf::partName(ideal.topology, i)] = c.values[i];
            ranked.push_back({{"values", std::move(values)},
                              {"worst_RL_band_dB", c.match.worstRL_dB},
                              {"RL_fo_dB", c.match.RL_fo_dB},
                              {"nearest", c.nearest}});
        }
        return {{"figure", "worst_RL_band_dB"},
                {"band_percent", 100 * s.band},
                {"neighbours_each_side", s.neighbours},
                {"tried", s.tried},
                {"nearest_rank", s.nearestRank},
                {"nearest_worst_RL_band_dB", s.nearestMatch.worstRL_dB},
                {"ranked", std::move(ranked)}};
    }

    std::string both_, inductors_, capacitors_, bandText_;
    rf::PartSeries series_;
    double band_ = kDefaultBandPercent / 100;
};

} // namespace

std::unique_ptr<Feature> standardValuesFeature() {
    return std::make_unique<StandardValuesFeature>();
}

} // namespace vorb::tools
