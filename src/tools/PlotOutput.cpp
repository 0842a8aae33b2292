// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --plot FILE: G and RL against frequency and the Smith chart of both
// networks, drawn as a PNG, an SVG or a PDF by the name's ending.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/DesignPlot.h"

#include <string>

namespace vorb::tools {

namespace {

// "E12" for both kinds, else each kind with its own: "L E12, C E24".
std::string seriesText(const rf::PartSeries& series) {
    const auto& l = series.inductors;
    const auto& c = series.capacitors;
    if (l && c && *l == *c) return std::string(rf::seriesName(*l));
    std::string text;
    if (l) text = "L " + std::string(rf::seriesName(*l));
    if (c) text += (text.empty() ? "C " : ", C ") + std::string(rf::seriesName(*c));
    return text;
}

std::string spreadLegend(const TolerancePlan& plan) {
    const rf::Tolerances& t = plan.tolerances;
    return format("parts within \u00b1%g %% L, \u00b1%g %% C: 5th to 95th percentile of %d trials",
                  100 * t.inductors, 100 * t.capacitors, plan.monteCarlo.trials);
}

class PlotOutput final : public Feature {
public:
    void addOptions(CLI::App& app) override {
        option_ = app.add_option("--plot", file_,
                                 "draw G and RL against frequency and the Smith chart of both "
                                 "networks: PNG, SVG or PDF by the name's ending")
                      ->type_name("FILE")
                      ->group("Outputs");
    }

    void prepare(DesignRun& run) override {
        (void)run;
        if (!option_->count()) return;
        format_ = plot::formatOfName(file_);
        if (!format_)
            throw UsageError("--plot", "'" + file_ + "' ends in neither .png, .svg nor .pdf");
    }

    void addOutputs(const DesignRun& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (!option_->count()) return;
        plot::PlotInput input = plot::designPlotInput(request(run));
        plot::Plot drawing = plot::buildPlot(input, plot::cairoTextWidth()).plot;
        outputs.push_back({file_, plot::renderPlot(drawing, *format_)});
        plot::releaseFontCaches();
    }

private:
    static plot::DesignPlotRequest request(const DesignRun& run) {
        plot::DesignPlotRequest r;
        r.inputs = run.state.inputs;
        r.lowpass = run.ideal[0];
        r.highpass = run.ideal[1];
        if (run.standardParts()) {
            r.builtLowpass = run.built[0];
            r.builtHighpass = run.built[1];
            r.seriesText = seriesText(run.series);
        }
        if (run.tolerance) {
            r.spread = plot::monteCarloSpread(run.built[0], run.built[1], run.tolerance->tolerances,
                                              run.terms, run.losses, run.tolerance->monteCarlo);
            r.spreadLegend = spreadLegend(*run.tolerance);
        }
        r.losses = run.losses;
        r.fHz = run.frequencies();
        r.linear = run.sweep.linear;
        return r;
    }

    std::string file_;
    std::optional<plot::ImageFormat> format_;
    CLI::Option* option_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> plotOutput() {
    return std::make_unique<PlotOutput>();
}

} // namespace vorb::tools
