// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/DesignPlot.h"

#include "calc/SectionCalculation.h"
#include "rf/Designs.h"
#include "rf/Sweep.h"
#include "support/Oracles.h"
#include "support/TempDir.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/PlotReadBack.h"
#include "tools/plot/PlotRequest.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace vorb::plot {
namespace {

using vorb::test::hertz;
using vorb::test::kDesigns;

// Checks the design plot from its input data to the finished PNG, SVG and PDF. A set of inputs
// becomes a lowpass and a highpass ladder, a request over a frequency sweep, then a built plot
// with the geometry that maps values to positions. The tests analyse the same ladders directly and
// look for those values in the curve data, the SVG paths or the pixels at the positions the
// geometry gives. Rendering is done once per design and shared between the tests that read the
// output back.
struct Design {
    Inputs inputs;
    rf::Ladder lowpass, highpass;
};

// Keeps the inputs as the calculation returns them, not as they were asked for, so that titles,
// marks and terminations agree with the ladders designed from the same state.
Design designOf(const Inputs& wanted) {
    SectionState s = calculateSection(wanted);
    return {s.inputs, rf::designedLadder(rf::lowpassPi(), s),
            rf::designedLadder(rf::highpassT(), s)};
}

// 401 points spaced evenly in log frequency over two decades, 200 steps to each, which puts fo at
// the middle point. The last argument asks for linear spacing when true.
std::vector<double> defaultSweep(const Design& d) {
    return rf::sweepFrequencies(hertz(d.inputs.fo) / 10, hertz(d.inputs.fo) * 10, 401, false);
}

DesignPlotRequest requestFor(const Design& d, const rf::Losses& losses = {}) {
    return test::requestOf(d.inputs, {d.lowpass, d.highpass}, defaultSweep(d), losses);
}

// The engine's figures at one frequency, straight from the ladder.
rf::PointAnalysis engineAt(const Design& d, const rf::Ladder& ladder, double fHz) {
    // Lossless parts and the default reference, so this can be compared only with curves swept
    // without losses.
    return rf::analysePoint(ladder, fHz, {d.inputs.R1, d.inputs.R2}, rf::Losses{}, rf::Reference{});
}

std::string describe(const Inputs& in) {
    return designTitle(in);
}

// The sweep is in Hz and the marks in MHz. 15 and 75 are added, 20 and 100 are in the sweep
// already and must not appear twice, and 5 and 200 lie outside it and are left out.
TEST(PlotFrequencies, TheMarksInsideTheSweepJoinItInOrder) {
    std::vector<double> sweep{10e6, 20e6, 50e6, 100e6};
    std::vector<FrequencyMark> marks{{"a", 15},  {"b", 20},  {"c", 5},
                                     {"d", 100}, {"e", 200}, {"f", 75}};
    EXPECT_EQ(plotFrequencies(sweep, marks),
              (std::vector<double>{10e6, 15e6, 20e6, 50e6, 75e6, 100e6}));
}

TEST(DesignMarks, TheSixRowsOfTheResponseTable) {
    Inputs in{14.2f, 7, 50, 12.5f, 3};
    auto marks = designMarks(in);
    ResponseFrequencies rows = responseFrequencies(in);
    ASSERT_EQ(marks.size(), 6u);
    const char* names[] = {"fo/3", "fo/2", "fo", "2fo", "3fo", "fx"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(marks[i].name, names[i]);
        // Exact equality holds because the rows are single precision and widening one to double
        // changes nothing.
        EXPECT_EQ(marks[i].fMHz, static_cast<double>(rows[i]));
    }
}

TEST(DesignTitle, TheInputsAndWhatChangedTheParts) {
    EXPECT_EQ(designTitle({14.2f, 7, 50, 12.5f, 3}),
              "fo 14.2 MHz   fx 7 MHz   R1 50 \u03a9   R2 12.5 \u03a9   Q1 3");
    rf::Losses lossy{100, 400, rf::QLaw::constant, 14.2e6};
    // An infinite Q means lossless capacitors, and the subtitle then leaves them out.
    rf::Losses onlyL{80, std::numeric_limits<double>::infinity(), rf::QLaw::fixed, 1e6};
    EXPECT_EQ(designSubtitle("", rf::Losses{}), "");
    EXPECT_EQ(designSubtitle("E12", rf::Losses{}), "parts snapped to E12 (dashed)");
    EXPECT_EQ(designSubtitle("", lossy), "Qu L 100, C 400 (Q constant)");
    EXPECT_EQ(designSubtitle("E24", onlyL),
              "parts snapped to E24 (dashed)   \u00b7   Qu L 80 (resistance set at fo)");
}

// Rendered once per design for all the read-back checks.
struct Rendered {
    Design design;
    BuiltPlot built;
    std::string png, svg, pdf;
};

// All three formats are drawn from one built plot, so its geometry holds for each of them, up to
// the scale of the page.
Rendered render(const Inputs& in) {
    Rendered r{designOf(in), {}, {}, {}, {}};
    r.built = buildPlot(designPlotInput(requestFor(r.design)), cairoTextWidth());
    r.png = renderPlot(r.built.plot, ImageFormat::png);
    r.svg = renderPlot(r.built.plot, ImageFormat::svg);
    r.pdf = renderPlot(r.built.plot, ImageFormat::pdf);
    return r;
}

// A function-local static, filled on first use and kept until the program ends, so references into
// it stay valid from one test to the next.
const std::vector<Rendered>& renderedDesigns() {
    static const std::vector<Rendered> all = [] {
        std::vector<Rendered> v;
        for (const Inputs& in : kDesigns)
            v.push_back(render(in));
        return v;
    }();
    return all;
}

// Holds a reference to the ladder, so it must not outlive the Design it was made from.
struct Network {
    const rf::Ladder& ladder;
    Colour colour;
};

std::vector<Network> networksOf(const Design& d) {
    return {{d.lowpass, colourOf(rf::lowpassPi())}, {d.highpass, colourOf(rf::highpassT())}};
}

// Checks the curve data before anything is drawn, on a log and on a linear sweep, for both
// networks.
TEST(DesignPlot, CurvesHoldTheEnginesOwnFiguresAtEveryMarkInTheSweep) {
    for (const Inputs& wanted : kDesigns) {
        Design d = designOf(wanted);
        SCOPED_TRACE(describe(d.inputs));
        for (bool linear : {false, true}) {
            double fo = hertz(d.inputs.fo);
            const std::vector<double> sweep =
                linear ? rf::sweepFrequencies(fo / 4, fo * 4, 333, true) : defaultSweep(d);
            PlotInput in = designPlotInput(
                test::requestOf(d.inputs, {d.lowpass, d.highpass}, sweep, {}, linear));
            int inside = 0;
            for (const FrequencyMark& m : in.marks) {
                // Marks at or beyond the ends of the sweep are passed over. The count afterwards
                // makes sure that enough of them were left for the check to mean something.
                if (m.fMHz <= in.fMHz.front() || m.fMHz >= in.fMHz.back()) continue;
                ++inside;
                for (std::size_t k = 0; k < 2; ++k) {
                    const rf::Ladder& ladder = k == 0 ? d.lowpass : d.highpass;
                    rf::PointAnalysis a = engineAt(d, ladder, m.fMHz * 1e6);
                    const Curves& c = in.networks[k].ideal;
                    // Equality can be exact because the marks are sweep points themselves. A value
                    // interpolated between neighbours would only come close.
                    EXPECT_EQ(valueAt(in.fMHz, c.G, m.fMHz, linear), a.G_dB) << m.name;
                    EXPECT_EQ(valueAt(in.fMHz, c.RL, m.fMHz, linear), a.RL_dB) << m.name;
                }
            }
            EXPECT_GE(inside, 4);
        }
    }
}

TEST(DesignPlotSvg, CurvesPassThroughTheEnginesValuesAtTheMarks) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    for (const Rendered& r : renderedDesigns()) {
        SCOPED_TRACE(describe(r.design.inputs));
        auto paths = test::parseSvgPaths(r.svg);
        const PlotGeometry& g = r.built.geometry;
        ASSERT_FALSE(g.marks.empty());
        for (const auto& m : g.marks) {
            for (const Network& n : networksOf(r.design)) {
                rf::PointAnalysis a = engineAt(r.design, n.ladder, m.fMHz * 1e6);
                SCOPED_TRACE(m.name);
                // A value off the axis has no place in the panel to look for, so it is passed
                // over. The Smith chart check below has no such condition.
                if (g.gain.covers(a.G_dB)) {
                    EXPECT_TRUE(test::solidPathThrough(paths, n.colour, m.x, g.gain(a.G_dB)))
                        << a.G_dB;
                }
                if (g.returnLoss.covers(a.RL_dB)) {
                    EXPECT_TRUE(test::solidPathThrough(paths, n.colour, m.x, g.returnLoss(a.RL_dB)))
                        << a.RL_dB;
                }
                double R1 = r.design.inputs.R1;
                // The reflection against R1, worked out here from the input impedance: Zin = 2 R1
                // gives 1/3 and a perfect match gives 0, the centre of the chart.
                auto gamma = (a.Zin - R1) / (a.Zin + R1);
                EXPECT_TRUE(
                    test::solidPathNear(paths, n.colour, g.smith.map(std::complex<double>(gamma))))
                    << gamma;
            }
        }
    }
}

TEST(DesignPlotSvg, IsAnSvgDocumentOfThePlotsSize) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    for (const Rendered& r : renderedDesigns()) {
        EXPECT_NO_THROW(test::parseSvgPaths(r.svg));
        EXPECT_NE(r.svg.find("width=\"1200px\" height=\"800px\""), std::string::npos);
    }
    // A document cut short must make the reader throw; otherwise the check above that nothing is
    // thrown would prove nothing. The SVG has to be longer than 5000 characters for the cut to
    // remove anything.
    EXPECT_THROW(test::parseSvgPaths(renderedDesigns()[0].svg.substr(0, 5000)), std::runtime_error);
}

// The image has one pixel to each plot unit, so positions from the geometry serve directly as
// pixel positions.
TEST(DesignPlotPng, PixelsOfEachCurveWhereTheEngineSaysTheyAre) {
    for (const Rendered& r : renderedDesigns()) {
        SCOPED_TRACE(describe(r.design.inputs));
        test::RgbImage image = test::decodePng(r.png);
        ASSERT_EQ(image.width, 1200);
        ASSERT_EQ(image.height, 800);
        const PlotGeometry& g = r.built.geometry;
        auto f = defaultSweep(r.design);
        int checked = 0;
        // Every 16th of the 401 points gives 26 places along the axis, each tried for two networks
        // and two quantities.
        for (std::size_t i = 0; i < f.size(); i += 16) {
            double x = g.frequency(f[i] / 1e6);
            // Leaves out points within 6 pixels of a mark, where what is drawn for the mark could
            // hide the curve.
            bool nearMark = std::any_of(g.marks.begin(), g.marks.end(),
                                        [&](const auto& m) { return std::abs(m.x - x) < 6; });
            if (nearMark) continue;
            auto low = engineAt(r.design, r.design.lowpass, f[i]);
            auto high = engineAt(r.design, r.design.highpass, f[i]);
            std::pair<double, double> gains[] = {{low.G_dB, high.G_dB}, {high.G_dB, low.G_dB}};
            std::pair<double, double> losses[] = {{low.RL_dB, high.RL_dB}, {high.RL_dB, low.RL_dB}};
            for (std::size_t k = 0; k < 2; ++k) {
                Colour colour = colourOf(k == 0 ? rf::lowpassPi() : rf::highpassT());
                auto check = [&](const Scale& y, double mine, double other) {
                    // Where the two curves come within 5 pixels of each other, the one drawn later
                    // may cover the other, so the colour there would not tell them apart.
                    if (!y.covers(mine) || std::abs(y(mine) - y(other)) < 5) return;
                    EXPECT_TRUE(test::colourNear(image, x, y(mine), colour, 1))
                        << f[i] << " Hz at " << x << "," << y(mine);
                    ++checked;
                };
                check(g.gain, gains[k].first, gains[k].second);
                check(g.returnLoss, losses[k].first, losses[k].second);
            }
        }
        // With so many places skipped, a minimum count keeps the test from passing with hardly any
        // pixels looked at.
        EXPECT_GT(checked, 20);
    }
}

// At 72 dots per inch one pixel is one point, and a plot unit is 0.7 pt, so the page of 1200 by
// 800 units comes out as 840 by 560 pixels.
TEST(DesignPlotPdf, ConvertsWithPdftoppmToAPageShowingBothCurves) {
    VORB_NEED_ORACLE(test::onPath("pdftoppm"), "pdftoppm");
    vorb::test::TempDir dir;
    const Rendered& r = renderedDesigns()[1];
    dir.write("plot.pdf", r.pdf);
    std::string command = "pdftoppm -r 72 -png -singlefile '" + (dir / "plot.pdf").string() +
                          "' '" + (dir / "page").string() + "' 2>&1";
    // Has to stop the test on failure, since there would be no page to read.
    ASSERT_EQ(std::system(command.c_str()), 0);
    test::RgbImage page = test::readPngFile(dir / "page.png");
    EXPECT_EQ(page.width, 840); // 0.7 pt a unit
    EXPECT_EQ(page.height, 560);
    // At 0.7 of the size the lowpass curve is where the PNG has it.
    const PlotGeometry& g = r.built.geometry;
    int checked = 0;
    for (const auto& m : g.marks) {
        auto a = engineAt(r.design, r.design.lowpass, m.fMHz * 1e6);
        auto other = engineAt(r.design, r.design.highpass, m.fMHz * 1e6);
        // 8 plot units are 5.6 pixels on this page, enough to keep the two curves apart within the
        // 2 pixels allowed below.
        if (!g.gain.covers(a.G_dB) || std::abs(g.gain(a.G_dB) - g.gain(other.G_dB)) < 8) continue;
        ++checked;
        EXPECT_TRUE(test::colourNear(page, 0.7 * m.x, 0.7 * g.gain(a.G_dB),
                                     colourOf(rf::lowpassPi()), 2, 0.2))
            << m.name;
    }
    EXPECT_GE(checked, 3);
}

TEST(DesignPlot, NoLabelOverlapsAnotherForTheTableOfDesigns) {
    auto width = cairoTextWidth();
    for (const Rendered& r : renderedDesigns()) {
        SCOPED_TRACE(describe(r.design.inputs));
        std::vector<Rect> boxes;
        std::vector<std::string> names;
        for (const auto& p : r.built.plot.items) {
            const auto* t = std::get_if<Text>(&p);
            // Only unturned texts are compared; axis titles set at an angle are left out.
            if (!t || t->turn != 0) continue;
            Rect box = textBox(*t, width);
            // Each box is tested against those before it, so every pair is met once and no box is
            // compared with itself.
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_FALSE(box.overlaps(boxes[i])) << t->text << " / " << names[i];
            }
            boxes.push_back(box);
            names.push_back(t->text);
        }
    }
}

TEST(DesignPlot, BuiltPartsAndLossesShowAsDashedCurvesAndInTheTitle) {
    Design d = designOf(kDesigns[0]);
    const rf::Losses losses{100, 500, rf::QLaw::fixed, hertz(d.inputs.fo)};
    DesignPlotRequest req = requestFor(d, losses);
    rf::Ladder larger = d.lowpass;
    larger.parts[1].value *= 1.2; // a larger inductor than designed
    // Swept from the request, so the changed ladder has the same frequencies and losses as the
    // designed one. Only the first network gets built parts, and the second must stay without a
    // dashed curve.
    req.networks[0].built = test::sweptOver(larger, req);
    req.seriesText = "E12";
    PlotInput in = designPlotInput(req);
    ASSERT_TRUE(in.networks[0].built.has_value());
    EXPECT_FALSE(in.networks[1].built.has_value());
    EXPECT_EQ(in.subtitle,
              "parts snapped to E12 (dashed)   \u00b7   Qu L 100, C 500 (resistance set at fo)");
    // The dashed curve is the engine's for the changed part, with the losses.
    std::size_t at = static_cast<std::size_t>(
        std::find(in.fMHz.begin(), in.fMHz.end(), static_cast<double>(d.inputs.fo)) -
        in.fMHz.begin());
    // The search is by exact value, which works because fo is a mark and so was joined to the
    // sweep. If it were not found, the index would equal the size and the reads below would run
    // past the end.
    ASSERT_LT(at, in.fMHz.size());
    auto built = rf::analysePoint(larger, hertz(d.inputs.fo), {d.inputs.R1, d.inputs.R2}, losses,
                                  rf::Reference{});
    EXPECT_DOUBLE_EQ(in.networks[0].built->G[at], built.G_dB);
    // The losses apply to the designed parts too: without them the matched design would show 0 dB
    // at fo.
    EXPECT_LT(in.networks[0].ideal.G[at], 0); // lossy parts
}

TEST(DesignPlot, ASpreadIsDrawnForTheNetworkThatHasOne) {
    Design d = designOf(kDesigns[0]);
    DesignPlotRequest req = requestFor(d);
    // The band needs one value for each frequency of the request. The zeros are enough here, since
    // the test is about which network gets the band and whether it can be drawn.
    const std::vector<double> zeros(req.fHz.size(), 0.0);
    rf::SpreadBand band;
    band.G_p5_dB = band.G_p95_dB = band.RL_p5_dB = band.RL_p95_dB = zeros;
    req.networks[1].spread = band;
    req.spreadLegend = "spread";
    PlotInput in = designPlotInput(req);
    EXPECT_FALSE(in.networks[0].spread.has_value());
    ASSERT_TRUE(in.networks[1].spread.has_value());
    EXPECT_EQ(in.networks[1].spread->Glow.size(), in.fMHz.size());
    EXPECT_NO_THROW(buildPlot(in, cairoTextWidth()));
}

// Two bands are computed with the same settings and differ only in tolerance. With none, every
// trial has the nominal parts and both percentiles have to fall on the engine's curve; with 5 % on
// the parts the band has to open up.
TEST(MonteCarloSpread, ABandAboutTheNominalThatWidensWithTheTolerance) {
    Design d = designOf(kDesigns[1]);
    rf::Terminations terms{d.inputs.R1, d.inputs.R2};
    rf::MonteCarloSettings settings{200, rf::Spread::uniform, 7, 0};
    std::vector<double> f = defaultSweep(d);
    for (const rf::Ladder* nominal : {&d.lowpass, &d.highpass}) {
        const rf::SpreadBand none = rf::monteCarloBand(*nominal, {}, f, terms, {}, settings);
        const rf::SpreadBand some =
            rf::monteCarloBand(*nominal, {0.05, 0.05}, f, terms, {}, settings);
        double widest = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            // The trials' figures come from the walk of rf/Figures.h, the
            // engine's algebra in another order.
            double G = engineAt(d, *nominal, f[i]).G_dB;
            EXPECT_NEAR(none.G_p5_dB[i], G, 1e-10 * std::fabs(G));
            EXPECT_NEAR(none.G_p95_dB[i], G, 1e-10 * std::fabs(G));
            // The 5th percentile may equal the 95th where the parts hardly matter, but must never
            // be above it.
            EXPECT_LE(some.G_p5_dB[i], some.G_p95_dB[i]);
            EXPECT_LE(some.RL_p5_dB[i], some.RL_p95_dB[i]);
            // The widest place is used because the spread varies over the sweep, and a matched
            // network is least sensitive near its match.
            widest = std::max(widest, some.G_p95_dB[i] - some.G_p5_dB[i]);
        }
        EXPECT_GT(widest, 0.5);
    }
}

} // namespace
} // namespace vorb::plot
