// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Parts from the standard series: --series for both kinds, --series-l and
// --series-c for one. The built ladders take the nearest values; the report
// sets their response beside the ideal one, and ranks the sets of
// neighbouring values by the worst RL over a band around fo (--band).
#include "rf/BuiltNetwork.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

// Turns the series, band and neighbour options into fields of the run plan, then shows what the
// analysis made of them as text and JSON. The option strings are members that prepare() reads; it
// fills series_ and the plan together, and the output methods read series_ beside the results, so
// prepare() has to come first. Every output method returns early unless the run has standard
// parts. A network's ranked combinations appear when it carries a search result.
constexpr const char* kSeriesNames = "E6|E12|E24|E48|E96|E192";
constexpr double kDefaultBandPercent = 2;
constexpr int kNeighboursEachSide = 2;
constexpr int kMostNeighbours = 10; // 20 values a part, 8000 trios
constexpr int kCombinationsShown = 5;

// Empty text means the option was not given and yields no series, which stands for ideal values.
// The option's name is passed in so that the error names the flag the user typed.
std::optional<rf::ESeries> seriesOption(const char* option, const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (const auto s = rf::parseSeries(text)) return s;
    throw UsageError(option, "'" + text + "' is no series (E6, E12, E24, E48, E96 or E192)");
}

// A kind left ideal becomes null in the JSON, where the text report writes "ideal".
Json seriesJson(const std::optional<rf::ESeries>& s) {
    return s ? Json(std::string(rf::seriesName(*s))) : Json(nullptr);
}

std::string seriesText(const std::optional<rf::ESeries>& s) {
    return s ? std::string(rf::seriesName(*s)) : std::string("ideal");
}

// What one tried set of values is called, by the number of parts in it.
const char* setsOf(std::size_t parts) {
    // Indexed by the number of parts: 2 gives "pairs", 3 gives "trios". Entry 0 is also the
    // fallback for longer ladders, so 4 parts give "sets".
    constexpr const char* kNames[] = {"sets", "values", "pairs", "trios"};
    return parts < std::size(kNames) ? kNames[parts] : kNames[0];
}

class StandardValuesFeature final : public Feature {
public:
    // Without ranking, --band and --neighbours are not declared, their strings stay empty, and
    // prepare() asks for no combinations.
    explicit StandardValuesFeature(bool rankCombinations) : rank_(rankCombinations) {}

    void addOptions(OptionDeclarations& options) override {
        options.text("--series", both_, "snap every part to a standard series (default: ideal)",
                     kSeriesNames, "Parts");
        options.text("--series-l", inductors_, "series of the inductors (default: --series)",
                     kSeriesNames, "Parts");
        options.text("--series-c", capacitors_, "series of the capacitors (default: --series)",
                     kSeriesNames, "Parts");
        if (!rank_) return;
        options.text("--band", bandText_,
                     "half-width of the band around fo the best combination is judged over, "
                     "percent of fo (default: 2)",
                     "PERCENT", "Parts");
        options.text("--neighbours", neighboursText_,
                     "standard values tried either side of each ideal one for the best "
                     "combination (default: 2)",
                     "N", "Parts");
    }

    void prepare(RunPlan& plan) override {
        // Parsed even when both kinds have a series of their own, so a bad --series is refused in
        // any case.
        const auto both = seriesOption("--series", both_);
        // The option for one kind wins over the common one: --series E24 with --series-l E12 gives
        // E12 inductors and E24 capacitors.
        series_.inductors = inductors_.empty() ? both : seriesOption("--series-l", inductors_);
        series_.capacitors = capacitors_.empty() ? both : seriesOption("--series-c", capacitors_);
        plan.series = series_;
        // The plan holds the band as a fraction of fo: the default 2 percent becomes 0.02. The
        // report and the JSON multiply by 100 to show percent again.
        plan.band = bandText_.empty() ? kDefaultBandPercent / 100
                                      : parsePercent("--band", bandText_, "a band");
        plan.neighbours = kNeighboursEachSide;
        if (!neighboursText_.empty()) {
            // The work grows with a power of this count: 2 either side make 4 values a part and 64
            // trios, while 10 make 20 values and 8000. Hence the upper limit.
            plan.neighbours = parseCount("--neighbours", neighboursText_);
            if (plan.neighbours < 1 || plan.neighbours > kMostNeighbours)
                throw UsageError("--neighbours", format("must be from 1 to %d", kMostNeighbours));
        }
        // Zero keeps no combinations when this feature was made without ranking.
        plan.combinationsKept = rank_ ? kCombinationsShown : 0;
    }

    void report(const Analysis& run, std::ostream& out) const override {
        if (!run.standardParts()) return;
        out << "\nStandard values: inductors " << seriesText(series_.inductors) << ", capacitors "
            << seriesText(series_.capacitors) << " (nearest on a log scale)\n";
        // Two passes, so that the ideal and built tables of all networks come before the first
        // ranking.
        for (const NetworkAnalysis& n : run.networks)
            reportNetwork(run, n, out);
        for (const NetworkAnalysis& n : run.networks)
            if (n.combinations) reportCombinations(n, out);
    }

    void addJson(const Analysis& run, Json& doc) const override {
        if (!run.standardParts()) return;
        doc["series"] = {{"inductors", seriesJson(series_.inductors)},
                         {"capacitors", seriesJson(series_.capacitors)}};
    }

    // best_combinations is left out, not set to null, when the network has no search result.
    void addNetworkJson(const Analysis& run, const NetworkAnalysis& n, Json& net) const override {
        if (!run.standardParts()) return;
        net["ideal_response"] = idealResponseJson(run, n);
        if (n.combinations) net["best_combinations"] = combinationsJson(n);
    }

private:
    static void reportNetwork(const Analysis& run, const NetworkAnalysis& n, std::ostream& out) {
        const rf::Ladder& ideal = n.ideal;
        // Dereferenced without a test: report() has already returned if the run has no standard
        // parts.
        const RowFigures& idealAt = *n.idealFigures;
        const RowFigures& builtAt = n.figures;
        out << format("  %-22s%14s%14s%10s\n", n.topology().title, "ideal", "built", "off by");
        // Part i of the ideal ladder is compared with part i of the built one, so both must keep
        // the same order.
        for (std::size_t i = 0; i < ideal.parts.size(); ++i) {
            const double a = ideal.parts[i].value, b = n.built.parts[i].value;
            // The deviation is relative to the ideal value: 95 ideal and 100 built print as
            // +5.26%.
            out << format("    %-20s%14s%14s%+9.2f%%\n", rf::partName(ideal, i),
                          engineering(ideal.parts[i]).c_str(),
                          engineering(n.built.parts[i]).c_str(), 100 * (b / a - 1));
        }
        out << format("    %-20s%11.2f dB%11.2f dB\n", "RL at fo", idealAt.atFo.RL_dB,
                      builtAt.atFo.RL_dB);
        out << format("    %-20s%11.2f dB%11.2f dB\n",
                      (std::string("RL at ") + run.plan.fxName).c_str(), idealAt.rows[kFxRow].RL_dB,
                      builtAt.rows[kFxRow].RL_dB);
        // Row indices are shared by both sets of figures and run.rowHz, so the three must stay in
        // step. The row at kFxRow gets its gain here and its RL above.
        for (std::size_t row = 0; row < idealAt.rows.size(); ++row)
            out << format("    %-20s%11.3f dB%11.3f dB\n",
                          format("G at %g MHz", run.rowHz[row] / 1e6).c_str(),
                          shownDb(idealAt.rows[row].G_dB), shownDb(builtAt.rows[row].G_dB));
    }

    // The caller must have checked that n.combinations is set.
    static void reportCombinations(const NetworkAnalysis& n, std::ostream& out) {
        const rf::CombinationSearch& s = *n.combinations;
        out << format("\nBest combinations, %s: worst RL over fo +-%g %%, %d %s tried (%d "
                      "values either side), the nearest values rank %d\n",
                      n.topology().title, 100 * s.band, s.tried, setsOf(n.ideal.parts.size()),
                      s.neighbours, s.nearestRank);
        out << format("  %2s", "#");
        for (std::size_t i = 0; i < n.ideal.parts.size(); ++i)
            out << format("%12s", rf::partName(n.ideal, i));
        out << format("%14s%14s\n", "worst RL", "RL at fo");
        for (std::size_t r = 0; r < s.ranked.size(); ++r) {
            const rf::Combination& c = s.ranked[r];
            out << format("  %2zu", r + 1);
            // A combination holds bare numbers in the order of the ladder's parts; the kind is
            // taken from the ideal part so that the value can be written with its unit.
            for (std::size_t i = 0; i < c.values.size(); ++i)
                out << format("%12s", engineering({n.ideal.parts[i].kind, c.values[i]}).c_str());
            // No row is marked when the nearest set is not among the ranked ones; the heading
            // gives its rank regardless.
            out << format("%11.2f dB%11.2f dB%s\n", c.match.worstRL_dB, c.match.RL_fo_dB,
                          c.nearest ? "  (nearest)" : "");
        }
    }

    static Json idealResponseJson(const Analysis& run, const NetworkAnalysis& n) {
        const RowFigures& ideal = *n.idealFigures;
        Json rows = Json::array();
        // The frequency comes from the response's own list, whose order has to match the rows of
        // the figures.
        for (std::size_t row = 0; row < ideal.rows.size(); ++row)
            rows.push_back({{"f_MHz", decimalOf(run.state().response.freq[row])},
                            {"G_dB", ideal.rows[row].G_dB}});
        return {{"rows", std::move(rows)},
                {"RL_fo_dB", ideal.atFo.RL_dB},
                {"RL_fx_dB", ideal.rows[kFxRow].RL_dB}};
    }

    static Json combinationsJson(const NetworkAnalysis& n) {
        const rf::CombinationSearch& s = *n.combinations;
        Json ranked = Json::array();
        for (const rf::Combination& c : s.ranked) {
            Json values;
            // Values are keyed by part name, so the names within one ladder must differ or a later
            // part would replace an earlier one.
            for (std::size_t i = 0; i < c.values.size(); ++i)
                values[rf::partName(n.ideal, i)] = c.values[i];
            ranked.push_back({{"values", std::move(values)},
                              {"worst_RL_band_dB", c.match.worstRL_dB},
                              {"RL_fo_dB", c.match.RL_fo_dB},
                              {"nearest", c.nearest}});
        }
        // "figure" names the field of each ranked entry that the ranking goes by. The nearest
        // set's figure is given here as well, so a reader has it even if that set is not in the
        // list.
        return {{"figure", "worst_RL_band_dB"},
                {"band_percent", 100 * s.band},
                {"neighbours_each_side", s.neighbours},
                {"tried", s.tried},
                {"nearest_rank", s.nearestRank},
                {"nearest_worst_RL_band_dB", s.nearestMatch.worstRL_dB},
                {"ranked", std::move(ranked)}};
    }

    bool rank_;
    // Raw option texts; empty means not given, which is how prepare() picks the defaults.
    std::string both_, inductors_, capacitors_, bandText_, neighboursText_;
    // The same series as in the plan, kept for naming them in the output.
    rf::PartSeries series_;
};

} // namespace

// The class is local to this source, so callers hold it as a Feature; the flag decides whether the
// combination options exist.
std::unique_ptr<Feature> standardValuesFeature(bool rankCombinations) {
    return std::make_unique<StandardValuesFeature>(rankCombinations);
}

} // namespace vorb::tools
