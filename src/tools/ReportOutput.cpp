// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// --report FILE: the design on one page, for the bench: the inputs and where
// they came from, each network's schematic with its values, the response
// table's rows, RL and SWR at fo, the stress with the ratings to buy, the
// tolerance yield, the plot, and the command that made it. A PDF, an SVG or
// a PNG by the name's ending, on A4 or --paper letter.
#include "base/PortableMath.h"
#include "rf/Ratings.h"
#include "tools/Features.h"
#include "tools/OptionValues.h"
#include "tools/PartText.h"
#include "tools/PlotRequest.h"
#include "tools/ReportText.h"
#include "tools/TextFormat.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/ReportPage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorb::tools {

namespace {

// Indexed by response row, so the order must match that of figures.rows and rowHz. In the table,
// rowsSection() replaces the name at kFxRow with the plan's own fxName.
constexpr std::array<const char*, kResponseRows> kRowNames{"fo/3", "fo/2", "fo",
                                                           "2fo",  "3fo",  "fx"};

std::string ohms(double R) {
    return format("%g \u03a9", R);
}

// Puts the typographic minus sign, U+2212, in place of the ASCII hyphen that format() writes, so
// that -3.01 reads as a negative figure in the page's text.
std::string decibels(double dB) {
    std::string t = format("%.2f", shownDb(dB));
    return t.front() == '-' ? "\u2212" + t.substr(1) : t;
}

double swrOf(double RL_dB) {
    const double gamma = portable::pow(10.0, -RL_dB / 20);
    return (1 + gamma) / (1 - gamma);
}

// Whether the parts as built differ from the ideal ones.
bool asBuilt(const Analysis& run) {
    return run.standardParts() || run.ownParts();
}

// The five inputs and where they came from, and the calculation's design of
// them; for a network that is not the pair's, its design in one line.
std::vector<std::string> designLines(const Analysis& run) {
    // A design text stands in for both lines below, since the five inputs do not describe such a
    // network.
    if (!run.plan.designText.empty()) return {"Design: " + run.plan.designText};
    const Inputs& in = run.state().inputs;
    // Held in the order fo, fx, R1, R2, Q1; the indices below depend on it.
    const auto& from = run.plan.inputOrigins;
    std::vector<std::string> lines{format(
        "Inputs: fo %g MHz (%s), fx %g MHz (%s), R1 %g \u03a9 (%s), R2 %g \u03a9 (%s), Q1 %g (%s)",
        decimalOf(in.fo), from[0].c_str(), decimalOf(in.fx), from[1].c_str(), decimalOf(in.R1),
        from[2].c_str(), decimalOf(in.R2), from[3].c_str(), decimalOf(in.Q1), from[4].c_str())};
    const SectionDesign& d = run.state().design;
    lines.push_back(format("Least Q for R1/R2 %.4g, Q2 %.4g, Rv %.4g \u03a9", decimalOf(d.minQ),
                           decimalOf(d.Q2), decimalOf(d.Rv)));
    return lines;
}

std::vector<std::string> inputLines(const Analysis& run) {
    std::vector<std::string> lines = designLines(run);
    // Only standard values are named here. Parts given by --part are added afterwards, so a run
    // can show both: "built from E12 values (dashed on the plot), with the parts given by --part".
    std::string parts = run.standardParts() ? "built from " + seriesText(run.plan.series) +
                                                  " values (dashed on the plot)"
                                            : "ideal values";
    if (run.ownParts()) parts += ", with the parts given by --part";
    const rf::Losses& l = run.losses;
    // An infinite unloaded Q means a kind of part without loss. One finite Q is enough for the
    // losses to be described, and the other kind is then shown as ∞; "without losses" needs both
    // to be infinite.
    if (std::isfinite(l.QuL) || std::isfinite(l.QuC)) {
        parts += format("; unloaded Q %s of the coils, %s of the capacitors (%s)",
                        std::isfinite(l.QuL) ? format("%g", l.QuL).c_str() : "∞",
                        std::isfinite(l.QuC) ? format("%g", l.QuC).c_str() : "∞",
                        l.law == rf::QLaw::fixed ? "resistance set at fo" : "Q constant");
    } else {
        parts += ", without losses";
    }
    lines.push_back("Parts: " + parts);
    if (run.plan.load)
        lines.push_back("Load: " + run.plan.load->description() + ", in place of R2");
    return lines;
}

// Gives each part one label, a stack of lines: its name, its ideal value, its built value if the
// run has built parts, then the turns of any winding planned for it. Labels follow the order of
// n.ideal.parts, and the same index is used for n.built.parts, so both ladders must list their
// parts alike.
plot::SchematicInput schematicOf(const NetworkAnalysis& n, const Analysis& run) {
    plot::SchematicInput s{&n.topology(),
                           {},
                           "R1 " + ohms(run.terms.R1),
                           run.plan.load ? "load" : "R2 " + ohms(run.terms.R2)};
    for (std::size_t i = 0; i < n.ideal.parts.size(); ++i) {
        std::vector<std::string> label{rf::partName(n.ideal, i), siValue(n.ideal.parts[i])};
        if (asBuilt(run)) label.push_back("built " + siValue(n.built.parts[i]));
        // A winding belongs to a part when both the topology's address and the part's index agree;
        // comparing the index alone would put one network's turns on another's coil.
        for (const RunPlan::Winding& w : run.plan.windings)
            if (w.network == &n.topology() && w.part == i) label.push_back(w.turns);
        s.labels.push_back(std::move(label));
    }
    return s;
}

plot::ReportSection partsSection(const NetworkAnalysis& n, const Analysis& run) {
    plot::ReportSection s{"Parts", {{"part", "place", "ideal"}, {}, {}}, {}};
    s.table.align = {plot::Anchor::start, plot::Anchor::start};
    // The header and the rows test the same condition, so that each row has as many cells as the
    // header: three, or four with built values.
    if (asBuilt(run)) s.table.header.push_back("built");
    for (std::size_t i = 0; i < n.ideal.parts.size(); ++i) {
        std::vector<std::string> row{rf::partName(n.ideal, i),
                                     rf::placementName(rf::placement(n.ideal, i)),
                                     siValue(n.ideal.parts[i])};
        if (asBuilt(run)) row.push_back(siValue(n.built.parts[i]));
        s.table.rows.push_back(std::move(row));
    }
    return s;
}

plot::ReportSection rowsSection(const NetworkAnalysis& n, const Analysis& run) {
    // The ideal figures are present when there is something to compare. Each cell then holds the
    // built figure first and the ideal one in brackets, as the heading says.
    const bool both = n.idealFigures.has_value();
    plot::ReportSection s{both ? "Response, as built (ideal parts)" : "Response",
                          {{"row", "f MHz", "G dB", "RL dB"}, {}, {}},
                          {}};
    for (std::size_t row = 0; row < kResponseRows; ++row) {
        const rf::PointAnalysis& p = n.figures.rows[row];
        std::string G = decibels(p.G_dB), RL = decibels(p.RL_dB);
        if (both) {
            G += " (" + decibels(n.idealFigures->rows[row].G_dB) + ")";
            RL += " (" + decibels(n.idealFigures->rows[row].RL_dB) + ")";
        }
        // What fx stands for depends on the plan, so its row takes the name from there.
        const char* name = row == kFxRow ? run.plan.fxName : kRowNames[row];
        s.table.rows.push_back({name, format("%.6g", run.rowHz[row] / 1e6), G, RL});
    }
    // Loss is the gain with its sign turned: a G of -0.13 dB is written as a loss of 0.13 dB.
    const rf::PointAnalysis& atFo = n.figures.atFo;
    s.notes.push_back(format("At fo: RL %s dB, SWR %.3f, loss %s dB", decibels(atFo.RL_dB).c_str(),
                             swrOf(atFo.RL_dB), decibels(-atFo.G_dB).c_str()));
    return s;
}

// Gives nothing when no stress was worked out for the network, and networkOf() then leaves the
// section out. The matched stress fills the first columns; if an SWR was asked for, the worst case
// over it adds two more and can raise the rating.
std::optional<plot::ReportSection> stressSection(const NetworkAnalysis& n, const Analysis& run) {
    if (!n.stress) return std::nullopt;
    const rf::LadderStress& st = n.stress->matched;
    const std::optional<rf::SwrStress>& swr = n.stress->swr;
    // The heading says what the margin multiplies: the worst at the given SWR when there is one,
    // else the matched stress alone.
    plot::ReportSection s{format("Stress at %g W available, ratings to buy (%.1f \u00d7 the %s)",
                                 run.plan.stress->power_W, rf::kRatingMargin,
                                 swr ? format("worst at SWR %g", swr->swr).c_str() : "stress"),
                          {{"part", "V peak", "I rms", "dissipated"}, {}, {}},
                          {}};
    // These two columns go in before "buy", the order in which the rows below push their cells.
    if (swr) s.table.header.insert(s.table.header.end(), {"V peak SWR", "I rms SWR"});
    s.table.header.push_back("buy");
    for (std::size_t i = 0; i < st.parts.size(); ++i) {
        const rf::PartStress& p = st.parts[i];
        // The ratings stand the worst the part sees.
        double Vpeak = p.Vpeak, Irms = p.Irms;
        std::vector<std::string> row{rf::partName(n.built, i), format("%.4g V", p.Vpeak),
                                     format("%.4g A", p.Irms), format("%.3g W", p.dissipated_W)};
        if (swr) {
            const rf::PartWorstStress& w = swr->parts[i];
            // The larger of the two cases counts: 200 V matched and 350 V at the worst mismatch
            // give a rating for 350 V. Voltage and current are taken separately and may come from
            // different loads.
            Vpeak = std::max(Vpeak, w.Vpeak.value);
            Irms = std::max(Irms, w.Irms.value);
            row.push_back(format("%.4g V", w.Vpeak.value));
            row.push_back(format("%.4g A", w.Irms.value));
        }
        // The rating is worked out from the voltage for a capacitor and from the current for a
        // coil; the other figure is not used.
        row.push_back(ratingText(n.built.parts[i].kind, Vpeak, Irms));
        s.table.rows.push_back(std::move(row));
    }
    s.notes.push_back(
        format("Into the network %.4g W, into the load %.4g W", st.input_W, st.load_W));
    return s;
}

// The section is a single note without a table. The plan's tolerances are dereferenced as soon as
// the network has a result, so a result must not exist without them. Tolerances and yield are
// fractions, shown times 100: a yield of 0.93 reads 93.0 %.
std::optional<plot::ReportSection> toleranceSection(const NetworkAnalysis& n, const Analysis& run) {
    if (!n.tolerance) return std::nullopt;
    const TolerancePlan& t = *run.plan.tolerance;
    const rf::MonteCarloResult& m = n.tolerance->monteCarlo;
    return plot::ReportSection{
        "Tolerance",
        {},
        {format("Parts within \u00b1%g %% L, \u00b1%g %% C: yield %.1f %% of %d trials with RL "
                "at fo \u2265 %g dB; RL at fo %.1f to %.1f dB (5th to 95th percentile)",
                100 * t.tolerances.inductors, 100 * t.tolerances.capacitors, 100 * m.yield,
                m.trials, t.monteCarlo.minRL_dB, m.RL_fo_dB.p5, m.RL_fo_dB.p95)}};
}

// The further frequencies a feature asked for (a filter's harmonics).
std::optional<plot::ReportSection> spotSection(const NetworkAnalysis& n, const Analysis& run) {
    if (n.spots.empty()) return std::nullopt;
    plot::ReportSection s{"Further frequencies", {{"f MHz", "G dB", "RL dB"}, {}, {}}, {}};
    // Spots are matched to the plan's frequencies by index, so spotHz must hold at least as many
    // entries, in the same order.
    for (std::size_t i = 0; i < n.spots.size(); ++i)
        s.table.rows.push_back({format("%.6g", run.plan.spotHz[i] / 1e6), decibels(n.spots[i].G_dB),
                                decibels(n.spots[i].RL_dB)});
    return s;
}

// Parts and response are there for every network. Further frequencies, stress and tolerance follow
// in that order, each only if the run worked it out.
plot::ReportNetwork networkOf(const NetworkAnalysis& n, const Analysis& run) {
    plot::ReportNetwork r{n.topology().title,
                          plot::colourOf(n.topology()),
                          schematicOf(n, run),
                          {partsSection(n, run), rowsSection(n, run)}};
    if (auto s = spotSection(n, run)) r.sections.push_back(std::move(*s));
    if (auto s = stressSection(n, run)) r.sections.push_back(std::move(*s));
    if (auto s = toleranceSection(n, run)) r.sections.push_back(std::move(*s));
    return r;
}

class ReportOutput final : public Feature {
public:
    void addOptions(OptionDeclarations& options) override {
        option_ = options.text("--report", file_,
                               "the design on one page: schematics with their values, the "
                               "figures, the stress and the plot: PDF, SVG or PNG by the "
                               "name's ending",
                               "FILE", "Outputs");
        paper_ = options.text("--paper", paperName_, "with --report: a4 (default) or letter",
                              "SIZE", "Outputs");
    }

    // The options are checked before the early return, so that --paper without --report is refused
    // rather than ignored. The file name is passed as empty when --report is absent, which is how
    // checkReportOptions() tells the two cases apart.
    void prepare(RunPlan& plan) override {
        checkReportOptions(option_.count() ? file_ : std::string(), paper_.count() > 0, paperName_);
        if (!option_.count()) return;
        format_ = plot::formatOfName(file_);
        // Asks the analysis for the sweeps that plotRequest() dereferences for the plot at the
        // foot of the data.
        plan.needs.plot = true;
    }

    void addOutputs(const Analysis& run, const Assembly& assembly,
                    std::vector<OutputFile>& outputs) const override {
        (void)assembly;
        if (!option_.count()) return;
        // Looked up only now, after prepare() has refused names other than a4 and letter.
        const plot::PaperSize paper = paperNamed(paperName_);
        plot::ReportPageInput page;
        page.width = paper.width;
        page.height = paper.height;
        // Labels given by the plan bring their own title; otherwise it is made from the run's
        // inputs.
        page.title = run.plan.plotLabels
                         ? run.plan.plotLabels->title
                         : "Matching networks: " + plot::designTitle(run.state().inputs);
        page.lines = inputLines(run);
        for (const NetworkAnalysis& n : run.networks)
            page.networks.push_back(networkOf(n, run));
        page.plot = plot::designPlotInput(plotRequest(run));
        // The page already has the title at its head, so the plot's own title and subtitle are
        // emptied to keep them from appearing twice.
        page.plot->title.clear();
        page.plot->subtitle.clear();
        page.footer = {reportFooter(run.plan.commandLine)};
        outputs.push_back({file_, renderReport(page, *format_)});
    }

private:
    // The paper name starts as a4, which stays in force when --paper is not given.
    std::string file_, paperName_ = "a4";
    std::optional<plot::ImageFormat> format_;
    DeclaredOption option_;
    DeclaredOption paper_;
};

} // namespace

std::unique_ptr<Feature> reportOutput() {
    return std::make_unique<ReportOutput>();
}

} // namespace vorb::tools
