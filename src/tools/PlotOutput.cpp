// --plot FILE: G and RL against frequency and the Smith chart of both
// networks, drawn as a PNG, an SVG or a PDF by the name's ending.
#include "tools/CommandLine.h"
#include "tools/Features.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/DesignPlot.h"

namespace vorb::tools {

namespace {

bool sameParts(const rf::Ladder& a, const rf::Ladder& b) {
    for (int i = 0; i < rf::kLadderParts; ++i) {
        if (a.parts[i].value != b.parts[i].value) return false;
    }
    return true;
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
    }

private:
    static plot::DesignPlotRequest request(const DesignRun& run) {
        plot::DesignPlotRequest r;
        r.inputs = run.state.inputs;
        r.lowpass = run.ideal[0];
        r.highpass = run.ideal[1];
        if (!sameParts(run.ideal[0], run.built[0]) || !sameParts(run.ideal[1], run.built[1])) {
            r.builtLowpass = run.built[0];
            r.builtHighpass = run.built[1];
            r.seriesText = "standard values";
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
