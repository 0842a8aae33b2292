// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// What every part must stand: --power W available from the source, at fo,
// for the built networks with the parts' losses; --swr S repeats it with a
// load of that SWR at every phase and keeps the worst of each figure.
#include "rf/Stress.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/TextFormat.h"

#include <cmath>

namespace vorb::tools {

namespace {

// Turns --power and --swr into the plan's stress request and writes each part's voltages, currents
// and powers as text and JSON. prepare() checks the options and sets plan.stress, whose presence
// switches the output on; a load SWR in it adds the table of worst cases. Both outputs loop over
// the one table of columns, so they show the same figures in the same order of lookup. The parsed
// power and SWR stay in members because the output quotes them.
constexpr int kSwrPhases = 360; // one degree apart

// One figure of a part: its heading, unit and JSON key, and where to find it. The two member
// pointers must name the same figure, since one serves the matched load and the other the worst
// case over the phases.
struct StressColumn {
    const char* title;
    const char* unit;
    const char* key;
    double rf::PartStress::*value;
    rf::WorstFigure rf::PartWorstStress::*worst;
};

// A row added here shows up in both text tables and both JSON blocks with no change to the loops.
// The keys are part of the JSON output, so renaming one changes what readers of it must look up.
const StressColumn kColumns[] = {
    {"V rms", "V", "V_rms", &rf::PartStress::Vrms, &rf::PartWorstStress::Vrms},
    {"V peak", "V", "V_peak", &rf::PartStress::Vpeak, &rf::PartWorstStress::Vpeak},
    {"I rms", "A", "I_rms", &rf::PartStress::Irms, &rf::PartWorstStress::Irms},
    {"reactive", "VA", "reactive_VA", &rf::PartStress::reactive_VA,
     &rf::PartWorstStress::reactive_VA},
    {"dissipated", "W", "dissipated_W", &rf::PartStress::dissipated_W,
     &rf::PartWorstStress::dissipated_W},
};

std::string quantity(double value, const char* unit) {
    return engineering(value, unit);
}

class StressFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        options.text("--power", powerText_,
                     "power available from the source at fo, W: report each part's stress", "W",
                     "Stress");
        options.text("--swr", swrText_,
                     "with --power: the stress with a load of this SWR at every phase, the "
                     "worst of each figure",
                     "S", "Stress");
    }

    void prepare(RunPlan& plan) override {
        if (!powerText_.empty()) {
            power_ = parseNumber("--power", powerText_, kWatts);
            // Written as a negated comparison so that NaN is refused too; power_ <= 0 would let it
            // through.
            if (!(power_ > 0)) throw UsageError("--power", "must be above 0 W");
        }
        if (!swrText_.empty()) {
            swr_ = parseNumber("--swr", swrText_);
            // Negated for NaN as above. Exactly 1 is accepted.
            if (!(swr_ >= 1)) throw UsageError("--swr", "an SWR is 1 or more");
            // Tested after the value itself, so a malformed --swr is reported before the absence
            // of --power.
            if (powerText_.empty()) throw UsageError("--swr", "needs --power");
        }
        // Leaves plan.stress unset, and that is what keeps report() and addNetworkJson() silent.
        if (powerText_.empty()) return;
        // The SWR starts out empty and is filled in next if --swr was given; the number of phases
        // is set either way.
        plan.stress = StressPlan{power_, std::nullopt, kSwrPhases};
        if (!swrText_.empty()) plan.stress->swr = swr_;
    }

    void report(const Analysis& run, std::ostream& out) const override {
        if (!run.plan.stress) return;
        const std::string into = run.plan.load
                                     ? std::string("into the load")
                                     : format("into R2 %g ohm", decimalOf(run.state().inputs.R2));
        // An infinite Qu stands for a part without loss and is written as "ideal". With QuL 200
        // and QuC infinite the heading reads "QuL 200 and QuC ideal".
        const auto q = [](const char* name, double Qu) {
            return std::isinf(Qu) ? format("%s ideal", name) : format("%s %g", name, Qu);
        };
        const std::string parts =
            lossy(run.losses) ? q("QuL", run.losses.QuL) + " and " + q("QuC", run.losses.QuC)
                              : std::string("lossless parts");
        out << format("\nStress at %g W available, fo %g MHz, %s; %s values, %s\n", power_,
                      run.foHz() / 1e6, into.c_str(),
                      run.standardParts() || run.ownParts() ? "built" : "designed", parts.c_str());
        for (const NetworkAnalysis& n : run.networks) {
            // n.stress is dereferenced on the strength of the plan.stress test at the top.
            const rf::LadderStress& s = n.stress->matched;
            // Indent and name take 2 + 14 characters here and 4 + 12 in the part rows, so the
            // columns line up; change them together.
            out << format("  %-14s", n.topology().title);
            for (const StressColumn& c : kColumns)
                out << format("%13s", c.title);
            out << "\n";
            for (std::size_t i = 0; i < s.parts.size(); ++i) {
                out << format("    %-12s", rf::partName(n.built, i));
                for (const StressColumn& c : kColumns)
                    out << format("%13s", quantity(s.parts[i].*c.value, c.unit).c_str());
                out << "\n";
            }
            out << "    into the network " << engineering(s.input_W, "W") << ", into the load "
                << engineering(s.load_W, "W") << "\n";
        }
        // The table of worst cases is printed after the matched tables of all networks, and its
        // loop relies on this test when it dereferences each network's swr.
        if (!run.plan.stress->swr) return;
        out << format("\nStress at %g W with a load of SWR %g at every phase: the worst, at "
                      "the load's reflection phase\n",
                      power_, swr_);
        for (const NetworkAnalysis& n : run.networks) {
            const rf::SwrStress& s = *n.stress->swr;
            out << format("  %-14s", n.topology().title);
            for (const StressColumn& c : kColumns)
                out << format("%19s", c.title);
            out << "\n";
            for (std::size_t i = 0; i < s.parts.size(); ++i) {
                out << format("    %-12s", rf::partName(n.built, i));
                for (const StressColumn& c : kColumns) {
                    // Each figure has its own worst phase, so the numbers in one row need not
                    // occur together.
                    const rf::WorstFigure& w = s.parts[i].*c.worst;
                    // Value and phase are joined before padding, so the pair fills one
                    // 19-character column: a phase of 45 adds " @ 45".
                    out << format(
                        "%19s", (quantity(w.value, c.unit) + format(" @%3g", w.phase_deg)).c_str());
                }
                out << "\n";
            }
        }
    }

    void addNetworkJson(const Analysis& run, const NetworkAnalysis& n, Json& net) const override {
        if (!run.plan.stress) return;
        const rf::LadderStress& s = n.stress->matched;
        Json parts;
        for (std::size_t i = 0; i < s.parts.size(); ++i) {
            Json p;
            // Numbers go out in the base unit given by the key, without the text report's
            // engineering notation.
            for (const StressColumn& c : kColumns)
                p[c.key] = s.parts[i].*c.value;
            parts[rf::partName(n.built, i)] = std::move(p);
        }
        Json stress = {{"power_W", power_},
                       {"f_MHz", run.foHz() / 1e6},
                       {"input_W", s.input_W},
                       {"load_W", s.load_W},
                       {"parts", std::move(parts)}};
        // The "swr" block is absent when no SWR stress was worked out.
        if (n.stress->swr) stress["swr"] = swrJson(n);
        net["stress"] = std::move(stress);
    }

private:
    // Needs n.stress->swr to be set, which the caller tests. Not static, because it quotes swr_.
    Json swrJson(const NetworkAnalysis& n) const {
        const rf::SwrStress& s = *n.stress->swr;
        Json parts;
        for (std::size_t i = 0; i < s.parts.size(); ++i) {
            Json p;
            for (const StressColumn& c : kColumns) {
                const rf::WorstFigure& w = s.parts[i].*c.worst;
                // The phase goes with each value, as the worst cases of one part can lie at
                // different phases.
                p[c.key] = {{"value", w.value}, {"phase_deg", w.phase_deg}};
            }
            parts[rf::partName(n.built, i)] = std::move(p);
        }
        return {{"swr", swr_}, {"phases", s.phases}, {"parts", std::move(parts)}};
    }

    std::string powerText_, swrText_;
    // Placeholders until prepare() parses the options; whether an option was given is told by its
    // text, not by these.
    double power_ = 0, swr_ = 1;
};

} // namespace

std::unique_ptr<Feature> stressFeature() {
    return std::make_unique<StressFeature>();
}

} // namespace vorb::tools
