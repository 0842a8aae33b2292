// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/ResponsePlot.h"

#include "tools/plot/CairoRenderer.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace vorb::plot {
namespace {

// A lowpass and a highpass of the third order about 100 MHz, drawn
// between 10 MHz and 1 GHz.
PlotInput thirdOrderPair(std::vector<FrequencyMark> marks) {
    PlotInput in;
    in.title = "title";
    in.smithTitle = "smith";
    // 201 frequencies evenly spaced on a logarithmic scale, 100 steps to the decade. i = 0, 100
    // and 200 give 10, 100 and 1000 MHz.
    for (int i = 0; i <= 200; ++i)
        in.fMHz.push_back(10 * std::pow(100.0, i / 200.0));
    // The lowpass comes first, and the tests rely on it: networks[0] is "low" and networks[1] is
    // "high".
    for (bool low : {true, false}) {
        NetworkTrace t{low ? "low" : "high",
                       low ? Colour{0, 0, 1, 1} : Colour{1, 0, 0, 1},
                       {},
                       std::nullopt,
                       std::nullopt};
        for (double f : in.fMHz) {
            // The ratio of reflected to transmitted power, the sixth power being that of a
            // third-order Butterworth response. At 100 MHz u is 1 for both networks, so G and RL
            // both stand at 3.01 dB.
            double u = std::pow(low ? f / 100 : 100 / f, 6);
            t.ideal.G.push_back(-10 * std::log10(1 + u));
            // The transmitted share 1 / (1 + u) and the reflected share u / (1 + u) add up to one,
            // so the network is lossless. The cap bounds RL, which would grow without limit as u
            // nears zero.
            t.ideal.RL.push_back(std::min(120.0, -10 * std::log10(u / (1 + u))));
            // The magnitude is the square root of the reflected power, in keeping with RL. The
            // angle of f / 100 radians runs from 0.1 to 10, so the trace winds round the Smith
            // chart.
            t.ideal.gamma.push_back(std::polar(std::sqrt(u / (1 + u)), f / 100));
        }
        in.networks.push_back(t);
    }
    in.marks = std::move(marks);
    return in;
}

// The tests change entries by position: index 5 is fx. At 150 MHz it stands clear of the others.
const std::vector<FrequencyMark> kSixMarks{{"fo/3", 100 / 3.0}, {"fo/2", 50}, {"fo", 100},
                                           {"2fo", 200},        {"3fo", 300}, {"fx", 150}};

// Copies the plot's text items out in the order they are drawn.
std::vector<Text> textsOf(const Plot& plot) {
    std::vector<Text> texts;
    for (const auto& p : plot.items) {
        if (const auto* t = std::get_if<Text>(&p)) texts.push_back(*t);
    }
    return texts;
}

// Takes the same text measure the plot was laid out with; another one would give boxes the layout
// did not plan for. Turned texts are left out of the comparison.
void expectNoTextOverlaps(const Plot& plot, const TextWidth& width) {
    std::vector<Text> texts = textsOf(plot);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].turn != 0) continue;
        Rect a = textBox(texts[i], width);
        // Every unturned text must also lie wholly on the page, not just clear of the others.
        EXPECT_TRUE((Rect{0, 0, plot.width, plot.height}.contains(a))) << texts[i].text;
        // Starting at i + 1 compares each pair once and no text with itself.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[j].turn != 0) continue;
            EXPECT_FALSE(a.overlaps(textBox(texts[j], width)))
                << "\"" << texts[i].text << "\" and \"" << texts[j].text << "\"";
        }
    }
}

TEST(ResponsePlot, RefusesFrequenciesAndCurvesThatDoNotFit) {
    auto width = cairoTextWidth();
    // Each input differs from a valid one in a single way, so a throw can be put down to that.
    // Here one frequency is left, too few for a sweep.
    PlotInput shortSweep = thirdOrderPair({});
    shortSweep.fMHz.resize(1);
    PlotInput descending = thirdOrderPair({});
    // Swapping the ends puts 1000 MHz first and 10 MHz last, so the frequencies no longer ascend.
    std::swap(descending.fMHz.front(), descending.fMHz.back());
    PlotInput shortCurve = thirdOrderPair({});
    // The fault sits in the second network, so checking just the first would not find it.
    shortCurve.networks[1].ideal.RL.pop_back();
    PlotInput shortBuilt = thirdOrderPair({});
    // The ideal curves stay whole and the built ones lose their gamma, which shows that built
    // curves are checked as well.
    shortBuilt.networks[0].built = shortBuilt.networks[0].ideal;
    shortBuilt.networks[0].built->gamma.clear();
    for (const PlotInput* in : {&shortSweep, &descending, &shortCurve, &shortBuilt}) {
        EXPECT_THROW(buildPlot(*in, width), std::invalid_argument);
    }
}

TEST(ResponsePlot, MarksSitAtTheirFrequencyAndJoinWhereTheyFallTogether) {
    auto marks = kSixMarks;
    marks[5] = {"fx", 200};             // on 2fo
    marks.push_back({"outside", 5000}); // beyond the sweep: not drawn
    BuiltPlot b = buildPlot(thirdOrderPair(marks), cairoTextWidth());
    // Seven marks go in: fx joins 2fo and the one at 5000 MHz drops out, which leaves five.
    ASSERT_EQ(b.geometry.marks.size(), 5u);
    // The joined mark keeps 2fo's place in the order and carries both names.
    EXPECT_EQ(b.geometry.marks[3].name, "2fo = fx");
    for (const auto& m : b.geometry.marks) {
        // The mark's line must stand exactly where the frequency axis puts that frequency.
        EXPECT_NEAR(m.x, b.geometry.frequency(m.fMHz), 1e-9) << m.name;
        EXPECT_TRUE(m.labelShown) << m.name;
        EXPECT_TRUE(m.valueShown) << m.name;
    }
}

TEST(ResponsePlot, CrowdedMarksKeepTheirLinesAndMoveTheirLabelsAside) {
    auto width = cairoTextWidth();
    // Six marks within a few per cent of each other, two of them within a
    // pixel: each its own line, every label shown somewhere, none over
    // another, the first above its own line.
    std::vector<FrequencyMark> crowd;
    // m0 to m5 stand at 100 to 105 MHz, and "close" at 100.2 lies between the first two.
    for (int i = 0; i < 6; ++i)
        crowd.push_back({std::string(1, 'm').append(std::to_string(i)), 100 * (1 + 0.01 * i)});
    crowd.push_back({"close", 100.2});
    BuiltPlot b = buildPlot(thirdOrderPair(crowd), width);
    // All seven stay separate: marks are near each other here, but no two share a frequency.
    ASSERT_EQ(b.geometry.marks.size(), 7u);
    for (const auto& m : b.geometry.marks) {
        EXPECT_NEAR(m.x, b.geometry.frequency(m.fMHz), 1e-9) << m.name;
        EXPECT_TRUE(m.labelShown) << m.name;
    }
    // Only the first mark is required to show its value; the others must show their label,
    // wherever it was moved.
    EXPECT_TRUE(b.geometry.marks.front().valueShown);
    EXPECT_DOUBLE_EQ(b.geometry.marks.front().labelX, b.geometry.marks.front().x);
    expectNoTextOverlaps(b.plot, width);
}

TEST(ResponsePlot, ACurveBeyondAPanelIsRecordedWithItsFurthestValue) {
    PlotInput in = thirdOrderPair(kSixMarks);
    // The highpass gain is below 0 dB throughout, so after the shift it is below -200 dB at every
    // frequency.
    for (double& G : in.networks[1].ideal.G)
        G -= 200; // the highpass far below the G panel everywhere
    for (double& RL : in.networks[0].ideal.RL)
        RL = 120; // the lowpass on the floor, far above the RL panel everywhere
    BuiltPlot b = buildPlot(in, cairoTextWidth());
    bool gainNote = false, returnLossNote = false;
    for (const auto& o : b.geometry.offScale) {
        // The lowpass gain fits its panel, so a gain entry must be the highpass. A return loss
        // entry for the highpass is passed over.
        if (o.gain) {
            EXPECT_EQ(o.network, "high");
            EXPECT_FALSE(o.above);
            EXPECT_LT(o.value, -200);
            gainNote = true;
        } else if (o.network == "low") {
            EXPECT_TRUE(o.above);
            EXPECT_DOUBLE_EQ(o.value, 120);
            // RL is 120 dB over the whole sweep, so the middle is meant on the logarithmic axis:
            // sqrt(10 * 1000) = 100 MHz, not the 505 MHz halfway in plain numbers.
            EXPECT_NEAR(o.fMHz, 100, 5); // the middle of where it is reached
            returnLossNote = true;
        }
    }
    // The flags catch an empty list, for which the loop would check nothing.
    EXPECT_TRUE(gainNote);
    EXPECT_TRUE(returnLossNote);
}

TEST(ResponsePlot, NoLabelOverlapsAnotherInOrdinaryPlots) {
    auto width = cairoTextWidth();
    // fx stands clear of the other marks at 150, on 2fo at 200, close to fo at 95, nearly on fo/3
    // at 33, and near the left end of the axis at 12.
    for (double fx : {150.0, 200.0, 95.0, 33.0, 12.0}) {
        auto marks = kSixMarks;
        marks[5].fMHz = fx;
        SCOPED_TRACE(fx);
        expectNoTextOverlaps(buildPlot(thirdOrderPair(marks), width).plot, width);
    }
}

TEST(ResponsePlot, AxesCoverTheCurvesWithinSensibleLimits) {
    BuiltPlot b = buildPlot(thirdOrderPair(kSixMarks), cairoTextWidth());
    // The stopbands fall just below -60 dB at the ends; RL reaches the
    // 120 dB floor at the crossing, shown up to 60 dB.
    EXPECT_DOUBLE_EQ(b.geometry.gain.low(), -70);
    EXPECT_DOUBLE_EQ(b.geometry.gain.high(), 0);
    EXPECT_DOUBLE_EQ(b.geometry.returnLoss.low(), 0);
    EXPECT_DOUBLE_EQ(b.geometry.returnLoss.high(), 60);
    // The frequency axis ends exactly at the sweep's first and last frequency, without rounding
    // outwards.
    EXPECT_DOUBLE_EQ(b.geometry.frequency.low(), 10);
    EXPECT_DOUBLE_EQ(b.geometry.frequency.high(), 1000);
    // Every curve is kept inside its panel.
    for (const auto& p : b.plot.items) {
        const auto* line = std::get_if<Polyline>(&p);
        // The curves are told from grid lines, frames and legend strokes by their width of 2 and
        // their number of points.
        if (!line || line->stroke.width != 2 || line->points.size() < 10) continue;
        if (line->points.front().x > b.geometry.gainPanel.right()) continue; // the Smith chart
        ASSERT_TRUE(line->clip.has_value());
        // The clip rectangle's top tells which of the two panels a curve belongs to.
        bool inGain = line->clip->top == b.geometry.gainPanel.top;
        bool inReturnLoss = line->clip->top == b.geometry.returnLossPanel.top;
        EXPECT_TRUE(inGain || inReturnLoss);
    }
}

TEST(ResponsePlot, BuiltCurvesAreDashedAndTheSpreadIsABand) {
    PlotInput in = thirdOrderPair(kSixMarks);
    // The built curves equal the ideal ones, so the dashed lines run exactly over the solid ones,
    // the case in which drawing order matters.
    in.networks[0].built = in.networks[0].ideal;
    const auto& c = in.networks[0].ideal;
    in.networks[0].spread = Spread{c.G, c.G, c.RL, c.RL};
    // Gives the gain band a height of 1 dB. The return loss band keeps equal edges and must be
    // drawn all the same.
    for (auto& v : in.networks[0].spread->Glow)
        v -= 1;
    in.builtLegend = "built";
    in.spreadLegend = "spread";
    BuiltPlot b = buildPlot(in, cairoTextWidth());
    int dashed = 0, bands = 0;
    // Of the panels' curves (clipped to them) and of the Smith chart's.
    std::array<std::size_t, 2> lastSolid{0, 0};
    // Starts past the last item, so std::min takes the first dashed curve found. Should none be
    // found, the count of dashed curves fails.
    std::array<std::size_t, 2> firstDashed{b.plot.items.size(), b.plot.items.size()};
    for (std::size_t i = 0; i < b.plot.items.size(); ++i) {
        const auto& p = b.plot.items[i];
        // The sweep has 201 points, so more than 100 picks out the full curves.
        if (const auto* l = std::get_if<Polyline>(&p); l && l->points.size() > 100) {
            const bool white = l->stroke.colour.red == 1 && l->stroke.colour.green == 1;
            // Curves in the panels carry a clip and the Smith trace does not, which gives index 0
            // or 1.
            const std::size_t chart = l->clip ? 0 : 1;
            if (l->stroke.dash == Dash::dashed && !white) {
                ++dashed;
                firstDashed[chart] = std::min(firstDashed[chart], i);
            }
            // Overwritten by each solid curve in turn, so it ends at the last one. The dashed
            // curves must therefore follow the solid curves of both networks.
            if (l->stroke.dash == Dash::solid && l->stroke.width == 2) lastSolid[chart] = i;
        }
        if (const auto* g = std::get_if<Polygon>(&p)) {
            // A band runs along one edge and back along the other, so it has two points for each
            // frequency: 402 here.
            bands += g->points.size() == 2 * in.fMHz.size();
        }
    }
    EXPECT_EQ(dashed, 3); // G, RL and the Smith trace
    EXPECT_EQ(bands, 2);  // G and RL
    // Over the solid curves, where one runs along the other.
    EXPECT_LT(lastSolid[0], firstDashed[0]);
    EXPECT_LT(lastSolid[1], firstDashed[1]);
    auto texts = textsOf(b.plot);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](auto& t) { return t.text == "built"; }));
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [](auto& t) { return t.text == "spread"; }));
}

// The limit: a step down at its frequency, then level at -dB to the axis'
// end, in the gain panel, with its legend; the axis reaches below it.
TEST(ResponsePlot, LimitMaskStepsDownAtItsFrequency) {
    PlotInput in = thirdOrderPair(kSixMarks);
    // A limit of 90 dB from 200 MHz on. Without it the gain axis ends at -70 dB, so the axis has
    // to grow to show it.
    in.limit = LimitMask{200, 90, "limit"};
    BuiltPlot b = buildPlot(in, cairoTextWidth());
    const PlotGeometry& g = b.geometry;
    EXPECT_LE(g.gain.low(), -90);
    int masks = 0;
    for (const auto& p : b.plot.items) {
        const auto* l = std::get_if<Polyline>(&p);
        // The mask is recognised by its three points and its strongly red stroke.
        if (!l || l->points.size() != 3 || l->stroke.colour.red < 0.7) continue;
        ++masks;
        // The first point is at the panel's top at 200 MHz, the second at -90 dB, and the third at
        // the same level on the panel's right edge.
        EXPECT_DOUBLE_EQ(l->points[0].x, g.frequency(200));
        EXPECT_DOUBLE_EQ(l->points[0].y, g.gainPanel.top);
        EXPECT_DOUBLE_EQ(l->points[1].y, g.gain(-90));
        EXPECT_DOUBLE_EQ(l->points[2].x, g.gainPanel.right());
        EXPECT_DOUBLE_EQ(l->points[2].y, g.gain(-90));
    }
    // Exactly one, so the loop above cannot pass without having found the mask.
    EXPECT_EQ(masks, 1);
    auto texts = textsOf(b.plot);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](auto& t) { return t.text == "limit"; }));
}

TEST(ValueAt, ExactOnTheFrequenciesAndInterpolatedBetween) {
    std::vector<double> f{10, 100, 1000}, v{0, -10, -40};
    // Compared for equality: a frequency in the list must give its own value, with no rounding
    // from interpolation.
    EXPECT_EQ(valueAt(f, v, 100, false), -10);
    EXPECT_EQ(valueAt(f, v, 10, false), 0);
    EXPECT_EQ(valueAt(f, v, 1000, false), -40);
    // With the last argument false the interpolation is logarithmic: 316.2 lies halfway between
    // 100 and 1000 on that scale, so the result is halfway from -10 to -40.
    EXPECT_NEAR(*valueAt(f, v, std::sqrt(10.0) * 100, false), -25, 1e-9);
    // With true it is linear, and 550 is the plain midpoint of 100 and 1000.
    EXPECT_NEAR(*valueAt(f, v, 550, true), -25, 1e-9);
    // Outside the frequencies the result is empty, even just below the first one; nothing is
    // extrapolated.
    EXPECT_FALSE(valueAt(f, v, 9.99, false));
    EXPECT_FALSE(valueAt(f, v, 1001, false));
}

} // namespace
} // namespace vorb::plot
