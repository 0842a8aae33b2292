// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design --zoom read back from the SVG as a person reads the plot: the
// zoom's axis from its own tick labels, each network's RL curve in its panel
// above 10 dB at fo and below it at both edges, the 10 dB crossings a sixth
// of the panel in from its edges (a quarter of the peak's width each side),
// curves drawn smooth at Q 1000; and what it refuses.
#include "rf/Designs.h"
#include "support/Oracles.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/DesignPlot.h"
#include "tools/plot/PlotReadBack.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace vorb::plot {
namespace {

using vorb::test::ProcessResult;
using vorb::test::runDesignHere;
using vorb::test::SvgText;
using vorb::test::TempDir;

// Where the command puts the zoom's panel on its 1200 x 800 page.
Rect zoomPanel() {
    PlotInput in;
    in.fMHz = {1, 10};
    in.zoom = ZoomRange{2, 3};
    in.networks.push_back({"n", {0, 0, 0, 1}, {{0, 0}, {0, 0}, {0.0, 0.0}}, {}, {}});
    return *buildPlot(in, cairoTextWidth()).geometry.zoomPanel;
}

// The zoom's frequency axis from the labels under its panel: MHz at x.
struct Axis {
    double x0 = 0, f0 = 0, perUnit = 0; // MHz per plot unit
    double operator()(double fMHz) const { return x0 + (fMHz - f0) / perUnit; }
};

Axis axisOf(const std::vector<SvgText>& texts, const Rect& panel) {
    std::vector<std::pair<double, double>> labels; // x, MHz
    for (const SvgText& t : texts) {
        if (std::abs(t.at.y - (panel.bottom() + 18)) > 3 || t.at.x < panel.left - 1 ||
            t.at.x > panel.right() + 1)
            continue;
        labels.emplace_back(t.at.x, std::stod(t.text));
    }
    EXPECT_GE(labels.size(), 3u);
    if (labels.size() < 2) return {};
    const auto& [xa, fa] = labels.front();
    const auto& [xb, fb] = labels.back();
    Axis axis{xa, fa, (fb - fa) / (xb - xa)};
    for (const auto& [x, f] : labels) // evenly: a linear axis
        EXPECT_NEAR(axis(f), x, 0.05) << f;
    return axis;
}

// The network's solid curve in the panel: its points reach into the panel
// and none lies under it (the points above it are clipped).
std::vector<Point> curveIn(const std::vector<test::SvgPath>& paths, const Colour& colour,
                           const Rect& panel) {
    std::vector<Point> longest;
    for (const auto& p : paths) {
        if (!p.strokedWith(colour, 2) || p.style.find("dasharray") != std::string::npos) continue;
        for (const auto& piece : p.pieces) {
            const bool under = std::any_of(piece.begin(), piece.end(),
                                           [&](Point a) { return a.y > panel.bottom() + 1; });
            const bool into = std::any_of(piece.begin(), piece.end(), [&](Point a) {
                return a.y > panel.top + 1 && a.x > panel.left && a.x < panel.right();
            });
            if (!under && into && piece.size() > longest.size()) longest = piece;
        }
    }
    return longest;
}

// The largest turn where the curve shows: its runs of points in the panel,
// the clipped tip of a peak above it left out.
double largestVisibleTurn(const std::vector<Point>& curve, const Rect& panel) {
    double largest = 0;
    std::vector<Point> run;
    for (std::size_t i = 0; i <= curve.size(); ++i) {
        if (i < curve.size() && curve[i].y >= panel.top - 0.5) {
            run.push_back(curve[i]);
            continue;
        }
        if (run.size() > 2) largest = std::max(largest, test::largestTurnDeg(run, 1));
        run.clear();
    }
    return largest;
}

struct Read {
    std::vector<SvgText> texts;
    std::vector<test::SvgPath> paths;
};

Read plotOf(std::vector<std::string> args) {
    TempDir dir;
    args.insert(args.end(), {"--zoom", "--plot", "p.svg", "-q"});
    ProcessResult r = runDesignHere(args, dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.errors;
    const std::string svg = dir.read("p.svg").value_or("");
    return {test::parseSvgTexts(svg), test::parseSvgPaths(svg)};
}

TEST(ZoomPanel, ThePeaksAboutFoDrawnWholeOnALinearAxis) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    const Rect panel = zoomPanel();
    // An ideal design: RL 60 dB and more at fo, the panel's dB 0 to 60.
    const auto dB = [&](double y) { return (panel.bottom() - y) / panel.height * 60; };
    struct Case {
        std::vector<std::string> args;
        double fo;
    };
    const Case cases[] = {
        {{"--fo", "14.2", "--fx", "7", "--r1", "50", "--r2", "12.5", "--q", "3"}, 14.2},
        {{"--fo", "100", "--r1", "5000", "--r2", "1", "--q", "1000"}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Read r = plotOf(c.args);
        const Axis f = axisOf(r.texts, panel);
        EXPECT_TRUE(std::any_of(r.texts.begin(), r.texts.end(), [&](const SvgText& t) {
            return t.text == "fo" && std::abs(t.at.x - 4 - f(c.fo)) < 0.5 && t.at.y > panel.top;
        }));
        double left = panel.right(), right = panel.left; // the outermost 10 dB crossings
        for (const rf::Topology* t : rf::pairTopologies()) {
            const std::vector<Point> curve = curveIn(r.paths, colourOf(*t), panel);
            ASSERT_GT(curve.size(), 20u) << t->name;
            EXPECT_GT(dB(test::yAtX(curve, f(c.fo))), 59.9) << t->name;
            EXPECT_LT(dB(test::yAtX(curve, panel.left + 0.5)), 10) << t->name;
            EXPECT_LT(dB(test::yAtX(curve, panel.right() - 0.5)), 10) << t->name;
            EXPECT_LT(largestVisibleTurn(curve, panel), 10) << t->name;
            for (std::size_t i = 1; i < curve.size(); ++i) {
                if ((dB(curve[i - 1].y) < 10) != (dB(curve[i].y) < 10)) {
                    left = std::min(left, curve[i].x);
                    right = std::max(right, curve[i - 1].x);
                }
            }
        }
        EXPECT_NEAR(left, panel.left + panel.width / 6, 0.01 * panel.width);
        EXPECT_NEAR(right, panel.right() - panel.width / 6, 0.01 * panel.width);
    }
}

TEST(ZoomPanel, TheFilterAndTheReportDrawItToo) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    const Rect panel = zoomPanel();
    const Read r = plotOf({"filter", "--band", "40m"});
    const Axis f = axisOf(r.texts, panel);
    EXPECT_TRUE(std::any_of(r.texts.begin(), r.texts.end(), [&](const SvgText& t) {
        return t.text == "fo" && std::abs(t.at.x - 4 - f(7)) < 0.5 && t.at.y > panel.top;
    }));
    VORB_NEED_ORACLE(test::onPath("pdftotext"), "poppler-utils");
    TempDir dir;
    ASSERT_EQ(runDesignHere({"--zoom", "--report", "r.pdf", "-q"}, dir.path()).exitStatus, 0);
    const ProcessResult text =
        test::runProcess("/usr/bin/pdftotext", {"r.pdf", "-"}, dir.path(), {});
    EXPECT_NE(text.output.find("Frequency (MHz) about fo, linear"), std::string::npos);
}

TEST(ZoomPanel, RefusedWithoutAPlotOrWithFoOutsideTheSweep) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--zoom"}, "--zoom: needs --plot or --report"},
        {{"filter", "--band", "40m", "--zoom", "--csv", "f.csv"},
         "--zoom: needs --plot or --report"},
        {{"--zoom", "--plot", "p.svg", "--sweep", "20:30"},
         "--zoom: fo 100 MHz lies outside the sweep, so there is no peak about it to show"},
    };
    for (const Case& c : cases) {
        ProcessResult r = runDesignHere(c.args, dir.path());
        EXPECT_EQ(r.exitStatus, 2);
        const std::string who =
            c.args.front() == "filter" ? "vorb-design filter: " : "vorb-design: ";
        EXPECT_EQ(r.errors, who + c.error + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace vorb::plot
