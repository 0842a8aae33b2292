// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The frequencies the sweep outputs cover: --sweep START:STOP[:POINTS] in
// MHz, log-spaced unless --lin, else fo/10 to 10 fo in 401 points.
#include "rf/Sweep.h"
#include "tools/DocumentStream.h"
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

// The count also holds for START:STOP without POINTS. Being odd, it gives a log sweep from fo/10
// to 10 fo its middle point, the 201st, at fo.
constexpr int kDefaultPoints = 401;
constexpr double kDefaultSpan = 10; // fo/10 to 10 fo
// Each point of each network holds a few hundred bytes.
constexpr int kMostPoints = 10'000'000;
// The lower bound, 1, is checked beside this one in prepare, so 0 and negative counts are refused
// too.
constexpr int kMostJobs = 1024;

// Splits at each colon and keeps empty fields, so n colons give n + 1 fields: "1:30" gives two,
// "1:" gives "1" and "", and an empty text gives one empty field. prepare relies on this to judge
// the form by the count alone.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        // At the last field colon is npos; the difference is then still far longer than the text,
        // and substr stops at its end.
        out.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) return out;
        start = colon + 1;
    }
}

// Turns --sweep, --lin and --jobs into the run's SweepPlan. addOptions ties the members to the
// parser, prepare reads them once the command line is parsed, and addJson later goes by the plan
// alone. One object may prepare several plans, as the tank does for its bands, so prepare changes
// none of its members.
class SweepFeature final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        sweep_ = options.text("--sweep", text_,
                              "sweep from START to STOP MHz, both included, in POINTS "
                              "frequencies (default: fo/10 to 10 fo, 401 points)",
                              "START:STOP[:POINTS]", "Sweep");
        options.flag("--lin", linear_, "space the sweep evenly in frequency (default: log)",
                     "Sweep");
        jobs_ = options.text("--jobs", jobsText_,
                             "threads that work out and write the sweep's files and the Monte "
                             "Carlo trials (default: the machine's cores); the output is the "
                             "same for any",
                             "N", "Sweep");
    }

    void prepare(RunPlan& run) override {
        SweepPlan& plan = run.sweep;
        // Without --jobs the plan keeps the count it came with.
        if (jobs_.count()) {
            const int jobs = parseCount("--jobs", jobsText_);
            if (jobs < 1 || jobs > kMostJobs)
                throw UsageError("--jobs", format("N %d must be from 1 to %d", jobs, kMostJobs));
            plan.jobs = static_cast<unsigned>(jobs);
        }
        plan.linear = linear_;
        // Tells a sweep the user gave from the default; addJson below and the tank's commonSweep
        // decide by it.
        plan.asked = sweep_.count() > 0;
        if (!plan.asked) {
            plan.startHz = run.foHz() / kDefaultSpan;
            plan.stopHz = run.foHz() * kDefaultSpan;
            plan.points = kDefaultPoints;
            return;
        }
        const std::vector<std::string> f = fields(text_);
        if (f.size() < 2 || f.size() > 3)
            throw UsageError("--sweep", "'" + text_ + "' is not START:STOP or START:STOP:POINTS");
        // START and STOP stay in MHz until the checks are done, so that the messages quote them in
        // the unit they were typed in.
        const double start = parseNumber("--sweep", f[0], kMegahertz);
        const double stop = parseNumber("--sweep", f[1], kMegahertz);
        plan.points = f.size() == 3 ? parseCount("--sweep", f[2]) : kDefaultPoints;
        // Written as a negation so that a NaN, which fails any comparison, is refused as well; the
        // next check does the same for STOP.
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
        // A finite number of MHz can overflow in Hz: 1e303 MHz becomes infinite. START lies below
        // STOP, so testing STOP is enough.
        if (!std::isfinite(plan.stopHz))
            throw UsageError("--sweep", format("STOP %g MHz is beyond any frequency", stop));
        const rf::SweepGrid grid{plan.startHz, plan.stopHz, static_cast<std::size_t>(plan.points),
                                 plan.linear};
        // START below STOP does not suffice: with many points in a narrow span, neighbours can
        // round to the same double.
        if (!grid.ascends())
            throw UsageError("--sweep", format("START %g MHz and STOP %g MHz are too close to "
                                               "make %d different frequencies",
                                               start, stop, plan.points));
    }

    void addJson(const Analysis& run, Json& doc) const override {
        if (!run.plan.sweep.asked) return;
        Json sweep;
        sweep["linear"] = run.plan.sweep.linear;
        sweep["points"] = run.plan.sweep.points;
        // The columns are written as they are worked out (tools/DocumentStream.h).
        sweep["f_MHz"] = sweepColumn(SweepColumn::f_MHz);
        // The index n ties a column to its place in run.networks; the key is the topology's name.
        for (std::size_t n = 0; n < run.networks.size(); ++n)
            sweep[run.networks[n].topology().name] = {
                {"G_dB", sweepColumn(SweepColumn::G_dB, n)},
                {"RL_dB", sweepColumn(SweepColumn::RL_dB, n)},
                {"dissipated_dB", sweepColumn(SweepColumn::dissipated_dB, n)},
                {"group_delay_ns", sweepColumn(SweepColumn::group_delay_ns, n)}};
        doc["sweep"] = std::move(sweep);
    }

private:
    std::string text_, jobsText_;
    bool linear_ = false;
    DeclaredOption sweep_;
    DeclaredOption jobs_;
};

} // namespace

std::unique_ptr<Feature> sweepFeature() {
    return std::make_unique<SweepFeature>();
}

} // namespace vorb::tools
