// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Parts off their value: --tol-l and --tol-c (percent either side) give the
// worst case over the corners of the parts and a Monte Carlo of the
// built networks (--trials, --spread, --seed), with the yield of RL at fo
// against --min-rl.
#include "rf/Tolerance.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <charconv>
#include <limits>

namespace vorb::tools {

namespace {

// Reads the tolerance options as text, checks them and puts a tolerance plan into the run, then
// shows the results the analysis left on each network as a text table and as JSON. prepare has to
// run before the output methods, because it sets the flag, tolerances and settings they read. When
// neither tolerance is given, no plan is set and the output methods add nothing. One table of
// figures drives both forms of output, so they cover the same quantities.
constexpr int kDefaultTrials = 10000;
// At this limit the figures take 3 x 8 x 10000000 bytes, or 240 MB.
constexpr int kMostTrials = 10000000; // three figures of 8 bytes each held per trial
constexpr double kDefaultMinRL = 20;

// from_chars skips no spaces and takes no sign for an unsigned value, so ' 7', '+7' and '-7' are
// refused. A value past 64 bits sets ec, and trailing text as in '12x' leaves ptr short of the
// end.
std::uint64_t parseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw UsageError("--seed", "'" + text + "' is not a whole number from 0 to 2^64-1");
    return value;
}

// One row of output. The member pointers pick the same figure out of the worst case and out of the
// Monte Carlo result, so a new row in the table below reaches the report and the JSON with no
// other change.
struct FigureRow {
    const char* name;
    rf::Corner rf::WorstCase::*corner;
    rf::Distribution rf::MonteCarloResult::*spread;
    const char* key;
};

const FigureRow kFigures[] = {
    {"RL at fo", &rf::WorstCase::RL_fo_dB, &rf::MonteCarloResult::RL_fo_dB, "RL_fo_dB"},
    {"G at 2fo", &rf::WorstCase::G_2fo_dB, &rf::MonteCarloResult::G_2fo_dB, "G_2fo_dB"},
    {"G at 3fo", &rf::WorstCase::G_3fo_dB, &rf::MonteCarloResult::G_3fo_dB, "G_3fo_dB"},
};

class ToleranceFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        options.text("--tol-l", tolLText_, "tolerance of the inductors, percent either side",
                     "PERCENT", "Tolerances");
        options.text("--tol-c", tolCText_, "tolerance of the capacitors, percent either side",
                     "PERCENT", "Tolerances");
        options.text("--trials", trialsText_, "Monte Carlo trials (default: 10000)", "N",
                     "Tolerances");
        options.text("--spread", spreadText_,
                     "how parts spread within the tolerance: uniform, or gaussian with the "
                     "tolerance at 3 sigma (default: uniform)",
                     "uniform|gaussian", "Tolerances");
        options.text("--seed", seedText_,
                     "seed of the Monte Carlo, for a repeatable run "
                     "(default: 1)",
                     "N", "Tolerances");
        options.text("--min-rl", minRLText_,
                     "RL at fo a built network must reach to count in the yield, dB "
                     "(default: 20)",
                     "DB", "Tolerances");
    }

    void prepare(RunPlan& plan) override {
        // Judged by the text and not by the value, so a tolerance given as 0 still asks for the
        // analysis. The parsed tolerances are held as fractions: 5 percent is 0.05, which is why
        // the outputs multiply by 100.
        asked_ = !tolLText_.empty() || !tolCText_.empty();
        if (!tolLText_.empty()) tol_.inductors = parsePercent("--tol-l", tolLText_, "a tolerance");
        if (!tolCText_.empty()) tol_.capacitors = parsePercent("--tol-c", tolCText_, "a tolerance");
        if (!trialsText_.empty()) {
            settings_.trials = parseCount("--trials", trialsText_);
            if (settings_.trials < 1 || settings_.trials > kMostTrials)
                throw UsageError("--trials", format("must be from 1 to %d", kMostTrials));
        }
        // The text starts out as 'uniform', so leaving the option out passes both tests and keeps
        // the default spread.
        if (spreadText_ == "gaussian")
            settings_.spread = rf::Spread::gaussian;
        else if (spreadText_ != "uniform")
            throw UsageError("--spread", "'" + spreadText_ + "' is neither uniform nor gaussian");
        if (!seedText_.empty()) settings_.seed = parseSeed(seedText_);
        if (!minRLText_.empty())
            settings_.minRL_dB = parseNumber("--min-rl", minRLText_, kDecibels);
        // These options have no effect without a tolerance, so they are refused. The error names
        // the first one given, in the order tested: --seed and --min-rl together report --seed.
        if (!asked_ && (!trialsText_.empty() || !seedText_.empty() || !minRLText_.empty()))
            throw UsageError(!trialsText_.empty() ? "--trials"
                             : !seedText_.empty() ? "--seed"
                                                  : "--min-rl",
                             "needs --tol-l or --tol-c");
        if (asked_) plan.tolerance = TolerancePlan{tol_, settings_};
    }

    void report(const Analysis& run, std::ostream& out) const override {
        if (!asked_) return;
        out << format("\nTolerances about the %s values: inductors +-%g %%, capacitors +-%g %%; "
                      "%d trials, %s, seed %llu\n",
                      run.standardParts() ? "built" : "ideal", 100 * tol_.inductors,
                      100 * tol_.capacitors, settings_.trials, spreadText_.c_str(),
                      static_cast<unsigned long long>(settings_.seed));
        for (const NetworkAnalysis& n : run.networks) {
            // Read without a check: the early return on asked_ stands in for it, as the plan
            // carries a tolerance exactly when asked_ is set.
            const NetworkTolerance& r = *n.tolerance;
            out << format("  %-14s%14s%10s%10s%10s%10s\n", n.topology().title, "worst corner",
                          "5 %", "median", "95 %", "worst");
            for (const FigureRow& f : kFigures) {
                const rf::Distribution& d = r.monteCarlo.*f.spread;
                // The label takes 4 + 9 + 3 = 16 characters, the same as the 2 + 14 of the
                // heading, so the figures line up under their columns. A title longer than 14
                // characters would push its heading to the right.
                out << format("    %-9s dB%14.2f%10.2f%10.2f%10.2f%10.2f\n", f.name,
                              (r.worst.*f.corner).value, d.p5, d.median, d.p95, d.worst);
            }
            out << format("    yield, RL at fo >= %g dB: %.2f %%\n", settings_.minRL_dB,
                          100 * r.monteCarlo.yield);
        }
    }

    void addJson(const Analysis& run, Json& doc) const override {
        (void)run;
        if (!asked_) return;
        doc["tolerances"] = {{"L_percent", 100 * tol_.inductors},
                             {"C_percent", 100 * tol_.capacitors},
                             {"trials", settings_.trials},
                             {"spread", spreadText_},
                             {"seed", settings_.seed},
                             {"min_RL_dB", settings_.minRL_dB}};
    }

    void addNetworkJson(const Analysis& run, const NetworkAnalysis& n, Json& net) const override {
        (void)run;
        if (!asked_) return;
        const NetworkTolerance& r = *n.tolerance;
        Json worst, spread;
        for (const FigureRow& f : kFigures) {
            const rf::Corner& c = r.worst.*f.corner;
            Json corner;
            // The signs run parallel to the built parts, so index i names the part that sign i
            // belongs to.
            for (std::size_t i = 0; i < c.signs.size(); ++i)
                corner[rf::partName(n.built, i)] = c.signs[i];
            worst[f.key] = {{"value", c.value}, {"corner", std::move(corner)}};
            const rf::Distribution& d = r.monteCarlo.*f.spread;
            spread[f.key] = {
                {"p5", d.p5}, {"median", d.median}, {"p95", d.p95}, {"worst", d.worst}};
        }
        // Stays a fraction here, while the report prints a percentage: 0.953 in the JSON is 95.30
        // % in the text.
        spread["yield"] = r.monteCarlo.yield;
        net["tolerance"] = {{"worst_case", std::move(worst)}, {"monte_carlo", std::move(spread)}};
    }

private:
    std::string tolLText_, tolCText_, trialsText_, spreadText_ = "uniform", seedText_, minRLText_;
    bool asked_ = false;
    rf::Tolerances tol_;
    // Filled by position: trials, spread, seed, least RL. The help texts spell out 10000, uniform,
    // 1 and 20 by hand, so a changed default has to be changed there too.
    rf::MonteCarloSettings settings_{kDefaultTrials, rf::Spread::uniform, 1, kDefaultMinRL};
};

} // namespace

std::unique_ptr<Feature> toleranceFeature() {
    return std::make_unique<ToleranceFeature>();
}

} // namespace vorb::tools
