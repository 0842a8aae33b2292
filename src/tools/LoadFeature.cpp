// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --load: what the built networks drive in place of R2, a resistance, an
// impedance at fo or a measured one-port file. The networks are still
// designed for R2; their figures, sweeps and stress are taken into the load.
#include "rf/Load.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

namespace vorb::tools {

namespace {

// Turns the text of --load into the plan's load, then describes that load in the report and the
// document. prepare() parses the text at the plan's fo, so fo must be settled before it runs.
// report() and addJson() read the load back from the run's plan and add nothing when there is
// none.
constexpr double kHzPerMHz = 1e6;

// Writes the text as the user gave it, then a kind and only the fields which that kind has, so a
// reader of the document must look at "kind" first. Frequencies go from Hz to MHz: 1e8 becomes
// 100.
Json loadJson(const rf::Load& load, const std::string& text) {
    Json j = {{"text", text}};
    switch (load.kind()) {
    case rf::Load::Kind::resistance:
        j["kind"] = "resistance";
        j["R_ohm"] = load.R();
        break;
    case rf::Load::Kind::seriesRL:
    case rf::Load::Kind::seriesRC: {
        const bool inductive = load.kind() == rf::Load::Kind::seriesRL;
        j["kind"] = inductive ? "series R-L" : "series R-C";
        j["R_ohm"] = load.R();
        j["X_ohm"] = load.Xo();
        j["f_MHz"] = load.foHz() / kHzPerMHz;
        if (inductive)
            j["L_H"] = load.inductance();
        else
            j["C_F"] = load.capacitance();
        break;
    }
    case rf::Load::Kind::measured: {
        // Dereferenced on the strength of the kind alone, so a load of this kind must carry its
        // measurement.
        const rf::MeasuredLoad& m = *load.measurement();
        j["kind"] = "measured";
        j["file"] = m.name;
        j["reference_ohm"] = m.reference;
        j["points"] = m.points.size();
        // The first and last points are the ends of the band only if the points are in rising
        // order of frequency, and there must be at least one.
        j["low_MHz"] = m.points.front().f / kHzPerMHz;
        j["high_MHz"] = m.points.back().f / kHzPerMHz;
        break;
    }
    }
    return j;
}

class LoadFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        options.text("--load", text_,
                     "analyse the built networks into this load in place of R2 (the design "
                     "stays on R2): R, R+jX or R-jX ohm at fo (a series R-L or R-C), or a "
                     "measured one-port FILE.s1p",
                     "R+jX|FILE.s1p", "Load");
    }

    void prepare(RunPlan& plan) override {
        // Tests the text and not the option's count, so an empty value also leaves plan.load as it
        // was.
        if (text_.empty()) return;
        try {
            plan.load = rf::loadFromText(text_, plan.foHz());
        } catch (const rf::LoadError& e) {
            // Rethrown as a usage error so that the message is tied to the option.
            throw UsageError("--load", e.what());
        }
    }

    void report(const Analysis& run, std::ostream& out) const override {
        if (!run.plan.load) return;
        out << "Load: " << run.plan.load->description() << ", in place of R2 "
            << format("%g", decimalOf(run.state().inputs.R2))
            << " ohm: G, RL and stress are into it; the design, the standard-value search and "
               "the tolerances stay on R2\n";
    }

    void addJson(const Analysis& run, Json& doc) const override {
        if (run.plan.load) doc["load"] = loadJson(*run.plan.load, text_);
    }

private:
    std::string text_;
};

} // namespace

std::unique_ptr<Feature> loadFeature() {
    return std::make_unique<LoadFeature>();
}

} // namespace vorb::tools
