// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --zoom: a second RL panel in the plot, on a linear axis about fo, where a
// narrow peak that a wide log axis squeezes into a line can be read (the
// span's rule is plot::zoomSpan's). It draws in the plot of --plot and of
// --report, so it comes after both in the list.
#include "tools/Features.h"
#include "tools/OptionValues.h"

namespace vorb::tools {

namespace {

class ZoomFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        options.flag("--zoom", zoom_,
                     "with --plot or --report: a second RL panel on a linear axis "
                     "about fo, over the match's peak down to 10 dB and a quarter more "
                     "each side",
                     "Outputs");
    }

    void prepare(RunPlan& plan) override {
        if (!zoom_) return;
        if (!plan.needs.plot) throw UsageError("--zoom", "needs --plot or --report");
        plan.zoom = true;
    }

private:
    bool zoom_ = false;
};

} // namespace

std::unique_ptr<Feature> zoomFeature() {
    return std::make_unique<ZoomFeature>();
}

} // namespace vorb::tools
