// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --plot FILE: G and RL against frequency and the Smith chart of every
// network, drawn as a PNG, an SVG or a PDF by the name's ending.
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/PlotRequest.h"
#include "tools/TextFormat.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/DesignPlot.h"

#include <string>

namespace vorb::tools {

// A kind without a series is left out: coils alone give "L E12", and neither kind gives an empty
// text.
std::string seriesText(const rf::PartSeries& series) {
    const auto& l = series.inductors;
    const auto& c = series.capacitors;
    if (l && c && *l == *c) return std::string(rf::seriesName(*l));
    std::string text;
    if (l) text = "L " + std::string(rf::seriesName(*l));
    if (c) text += (text.empty() ? "C " : ", C ") + std::string(rf::seriesName(*c));
    return text;
}

namespace {

// Tolerances are held as fractions, so 0.05 is shown as 5 %.
std::string spreadLegend(const TolerancePlan& plan) {
    const rf::Tolerances& t = plan.tolerances;
    return format("parts within \u00b1%g %% L, \u00b1%g %% C: 5th to 95th percentile of %d trials",
                  100 * t.inductors, 100 * t.capacitors, plan.monteCarlo.trials);
}

class PlotOutput final : public Feature {
public:
    explicit PlotOutput(std::size_t networks) : networks_(networks) {}

    void addOptions(OptionDeclarations& options) override {
        option_ =
            options.text("--plot", file_,
                         "draw G and RL against frequency and the Smith chart of " +
                             networksText(networks_) + ": PNG, SVG or PDF by the name's ending",
                         "FILE", "Outputs");
    }

    // Has to run before the analysis and before addOutputs(): it asks for the sweeps that
    // plotRequest() reads and settles the format that the drawing needs. Without --plot it leaves
    // the plan as it was.
    void prepare(RunPlan& plan) override {
        if (!option_.count()) return;
        format_ = plot::formatOfName(file_);
        if (!format_)
            throw UsageError("--plot", "'" + file_ + "' ends in neither .png, .svg nor .pdf");
        plan.needs.plot = true;
    }

    void addOutputs(const Analysis& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (!option_.count()) return;
        plot::PlotInput input = plot::designPlotInput(plotRequest(run));
        // Text is measured through Cairo, which also draws it, so the layout is made for the
        // widths that the rendered text will have.
        plot::Plot drawing = plot::buildPlot(input, plot::cairoTextWidth()).plot;
        outputs.push_back({file_, plot::renderPlot(drawing, *format_)});
        // Comes last because rendering still needs the fonts.
        plot::releaseFontCaches();
    }

private:
    std::size_t networks_;
    std::string file_;
    // Empty until prepare() has accepted the file name; addOutputs() dereferences it only when
    // --plot was given.
    std::optional<plot::ImageFormat> format_;
    DeclaredOption option_;
};

} // namespace

plot::DesignPlotRequest plotRequest(const Analysis& run) {
    plot::DesignPlotRequest r;
    r.inputs = run.state().inputs;
    r.fHz = run.plotHz;
    for (const NetworkAnalysis& n : run.networks) {
        // Dereferenced without a test, so the plan must have had needs.plot set; both --plot and
        // --report do that in their prepare().
        const PlotSweeps& p = *n.plot;
        // The topology goes in by address and must outlive the request.
        r.networks.push_back({&n.topology(), p.ideal, p.built, p.spread});
    }
    if (run.standardParts()) r.seriesText = seriesText(run.plan.series);
    // Joined to the series text if there is one: "E12, own parts", else "own parts" alone.
    if (run.ownParts())
        r.seriesText += (r.seriesText.empty() ? "" : ", ") + std::string("own parts");
    // With a load in place of R2 the legend stays unset, even when the plan has tolerances.
    if (run.plan.tolerance && !run.plan.load) r.spreadLegend = spreadLegend(*run.plan.tolerance);
    r.losses = run.losses;
    r.linear = run.plan.sweep.linear;
    r.labels = run.plan.plotLabels;
    r.zoomHz = run.plotZoomHz;
    return r;
}

std::unique_ptr<Feature> plotOutput(const Topologies& topologies) {
    return std::make_unique<PlotOutput>(topologies.size());
}

} // namespace vorb::tools
