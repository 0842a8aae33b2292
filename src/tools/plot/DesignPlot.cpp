// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/DesignPlot.h"

#include "calc/ResponseAnalysis.h"
#include "rf/Sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vorb::plot {

namespace {

// In the order of the rows from responseFrequencies, since designMarks pairs names and frequencies
// by index.
constexpr std::array<const char*, kResponseRows> kMarkNames{"fo/3", "fo/2", "fo",
                                                            "2fo",  "3fo",  "fx"};

// Six significant digits without trailing zeros: 100 gives "100" and 14.142136 gives "14.1421".
std::string number(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6g", value);
    return text.data();
}

// Each sweep point adds one entry to all three lists, so an index means the same frequency in each
// of them.
Curves curvesOf(const rf::NetworkSweep& sweep, double R1) {
    Curves c;
    for (const auto& p : sweep.points) {
        c.G.push_back(p.G_dB);
        c.RL.push_back(p.RL_dB);
        // The reflection coefficient against R1: 0 for a match, -1 for a short, and 1/3 for Zin =
        // 100 with R1 = 50.
        c.gamma.push_back(std::complex<double>((p.Zin - R1) / (p.Zin + R1)));
    }
    return c;
}

Spread spreadOf(const rf::SpreadBand& b) {
    return {b.G_p5_dB, b.G_p95_dB, b.RL_p5_dB, b.RL_p95_dB};
}

// The topology pointer is dereferenced without a test, so it must be set. Built curves and spread
// stay empty when the network has none.
NetworkTrace trace(const PlottedNetwork& n, double R1) {
    NetworkTrace t{n.topology->legend, colourOf(*n.topology), curvesOf(n.ideal, R1), std::nullopt,
                   std::nullopt};
    if (n.built) t.built = curvesOf(*n.built, R1);
    if (n.spread) t.spread = spreadOf(*n.spread);
    return t;
}

} // namespace

Colour colourOf(const rf::Topology& topology) {
    const rf::Rgb& c = topology.colour;
    return {c.red, c.green, c.blue, 1};
}

std::vector<double> plotFrequencies(const std::vector<double>& sweepHz,
                                    const std::vector<FrequencyMark>& marks) {
    std::vector<double> f = sweepHz;
    if (f.empty()) return f;
    // Front and back serve as the sweep's limits, so the sweep must come in ascending order.
    const double low = f.front(), high = f.back();
    for (const auto& m : marks) {
        double hz = m.fMHz * 1e6;
        // Strict comparisons, because the end frequencies are in the list already.
        if (hz > low && hz < high) f.push_back(hz);
    }
    std::sort(f.begin(), f.end());
    // A mark converted from MHz can differ from the same sweep point in its last bits. Neighbours
    // within 1e-12 of each other, 0.0001 Hz at 100 MHz, become one, and the lower is kept.
    f.erase(std::unique(f.begin(), f.end(),
                        [](double a, double b) { return std::abs(b - a) <= 1e-12 * b; }),
            f.end());
    return f;
}

std::vector<FrequencyMark> designMarks(const Inputs& inputs) {
    ResponseFrequencies rows = responseFrequencies(inputs);
    std::vector<FrequencyMark> marks;
    for (int i = 0; i < kResponseRows; ++i) {
        marks.push_back({kMarkNames[static_cast<std::size_t>(i)],
                         static_cast<double>(rows[static_cast<std::size_t>(i)])});
    }
    return marks;
}

std::string designTitle(const Inputs& in) {
    return "fo " + number(in.fo) + " MHz   fx " + number(in.fx) + " MHz   R1 " + number(in.R1) +
           " \u03a9   R2 " + number(in.R2) + " \u03a9   Q1 " + number(in.Q1);
}

std::string designSubtitle(const std::string& seriesText, const rf::Losses& losses) {
    std::vector<std::string> parts;
    if (!seriesText.empty()) parts.push_back("parts snapped to " + seriesText + " (dashed)");
    std::string qu;
    // A Q that is not finite is left out. Both finite give "Qu L 100, C 500", the capacitor's
    // alone "Qu C 500"; with neither the note on the law is dropped too.
    if (std::isfinite(losses.QuL)) qu += "Qu L " + number(losses.QuL);
    if (std::isfinite(losses.QuC)) qu += (qu.empty() ? "Qu C " : ", C ") + number(losses.QuC);
    if (!qu.empty()) {
        qu += losses.law == rf::QLaw::fixed ? " (resistance set at fo)" : " (Q constant)";
        parts.push_back(qu);
    }
    std::string text;
    for (const auto& p : parts)
        text += (text.empty() ? "" : "   \u00b7   ") + p;
    return text;
}

// Converts the request's Hz to the MHz of the plot input, for the curves and the zoom alike.
// Labels, when given, replace both the title and the marks derived from the inputs; the subtitle
// is made the same way in either case.
PlotInput designPlotInput(const DesignPlotRequest& r) {
    PlotInput in;
    in.marks = r.labels ? r.labels->marks : designMarks(r.inputs);
    for (double f : r.fHz)
        in.fMHz.push_back(f / 1e6);
    in.linear = r.linear;
    in.title = r.labels ? r.labels->title : designTitle(r.inputs);
    if (r.labels) in.limit = r.labels->limit;
    in.subtitle = designSubtitle(r.seriesText, r.losses);
    in.smithTitle = "Input reflection at the R1 end, Z0 = R1 = " + number(r.inputs.R1) + " \u03a9";
    for (const PlottedNetwork& n : r.networks)
        in.networks.push_back(trace(n, r.inputs.R1));
    in.builtLegend = "as built (" + r.seriesText + ")";
    in.spreadLegend = r.spreadLegend;
    if (r.zoomHz) in.zoom = ZoomRange{r.zoomHz->low / 1e6, r.zoomHz->high / 1e6};
    return in;
}

} // namespace vorb::plot
