// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The frequencies the sweep outputs cover: --sweep START:STOP[:POINTS] in
// MHz, log-spaced unless --lin, else fo/10 to 10 fo in 401 points.
#include "rf/Sweep.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace vorb::tools {

namespace {

constexpr int kDefaultPoints = 401;
constexpr double kDefaultSpan = 10; // fo/10 to 10 fo
// Each point of each network holds a few hundred bytes.
constexpr int kMostPoints = 10'000'000;

std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        out.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) return out;
        start = colon + 1;
    }
}

bool ascends(const std::vector<double>& f) {
    return std::adjacent_find(f.begin(), f.end(), std::greater_equal<>()) == f.end();
}

class SweepFeature final : public Feature {
public:
    void addOptions(CLI::App& app) override {
        sweep_ = app.add_option("--sweep", text_,
                                "sweep from START to STOP MHz, both included, in POINTS "
                                "frequencies (default: fo/10 to 10 fo, 401 points)")
                     ->type_name("START:STOP[:POINTS]")
                     ->group("Sweep");
        app.add_flag("--lin", linear_, "space the sweep evenly in frequency (default: log)")
            ->group("Sweep");
    }

    void prepare(RunPlan& run) override {
        SweepPlan& plan = run.sweep;
        plan.linear = linear_;
        plan.asked = sweep_->count() > 0;
        if (!plan.asked) {
            plan.startHz = run.foHz() / kDefaultSpan;
            plan.stopHz = run.foHz() * kDefaultSpan;
            plan.points = kDefaultPoints;
            return;
        }
        const std::vector<std::string> f = fields(text_);
        if (f.size() < 2 || f.size() > 3)
            throw UsageError("--sweep", "'" + text_ + "' is not START:STOP or START:STOP:POINTS");
        const double start = parseNumber("--sweep", f[0], kMegahertz);
        const double stop = parseNumber("--sweep", f[1], kMegahertz);
        plan.points = f.size() == 3 ? parseCount("--sweep", f[2]) : kDefaultPoints;
        if (!(start > 0))
            throw UsageError("--sweep", format("START %g MHz must be above 0", start));
        if (!(start < stop))
            throw UsageError("--sweep",
                             format("START %g MHz must be below STOP %g MHz", start, stop));
        if (plan.points < 2 || plan.points > kMostPoints)
            throw UsageError("--sweep",
                             format("POINTS %d must be from 2 to %d", plan.points, kMostPoints));
        plan.startHz = start * 1e6;
        plan.stopHz = stop * 1e6;
        if (!std::isfinite(plan.stopHz))
            throw UsageError("--sweep", format("STOP %g MHz is beyond any frequency", stop));
        if (!ascends(rf::sweepFrequencies(plan.startHz, plan.stopHz, plan.points, plan.linear)))
            throw UsageError("--sweep", format("START %g MHz and STOP %g MHz are too close to "
                                               "make %d different frequencies",
                                               start, stop, plan.points));
    }

    void addJson(const Analysis& run, Json& doc) const override {
        if (!run.plan.sweep.asked) return;
        Json sweep;
        sweep["linear"] = run.plan.sweep.linear;
        sweep["points"] = run.plan.sweep.points;
        Json f = Json::array();
        for (double fHz : run.sweepHz)
            f.push_back(fHz / 1e6);
        sweep["f_MHz"] = std::move(f);
        for (const NetworkAnalysis& n : run.networks) {
            const rf::NetworkSweep& s = *n.sweep;
            Json G = Json::array(), RL = Json::array(), loss = Json::array(), delay = Json::array();
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                G.push_back(s.points[i].G_dB);
                RL.push_back(s.points[i].RL_dB);
                loss.push_back(s.points[i].dissipated_dB);
                delay.push_back(s.groupDelay[i] * 1e9);
            }
            sweep[n.topology().name] = {{"G_dB", std::move(G)},
                                        {"RL_dB", std::move(RL)},
                                        {"dissipated_dB", std::move(loss)},
                                        {"group_delay_ns", std::move(delay)}};
        }
        doc["sweep"] = std::move(sweep);
    }

private:
    std::string text_;
    bool linear_ = false;
    CLI::Option* sweep_ = nullptr;
};

} // namespace

std::unique_ptr<Feature> sweepFeature() {
    return std::make_unique<SweepFeature>();
}

} // namespace vorb::tools
