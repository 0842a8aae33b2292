// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Plots that never mislead, read back from the SVG the command writes: every
// mark at its own frequency, curves beyond a panel said on it, loops drawn
// round at high Q, the figure at each mark, and text a viewer can show.
#include "calc/SectionCalculation.h"
#include "rf/Designs.h"
#include "rf/Sweep.h"
#include "support/Oracles.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/DesignPlot.h"
#include "tools/plot/PlotReadBack.h"
#include "tools/plot/PlotRequest.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vorb::plot {
namespace {

using vorb::test::ProcessResult;
using vorb::test::runDesignHere;
using vorb::test::SvgText;
using vorb::test::TempDir;

// The raw text and the two lists parsed from it. They are held by value, so they stay usable after
// plotOf's temporary directory is gone.
struct Written {
    std::string svg;
    std::vector<SvgText> texts;
    std::vector<test::SvgPath> paths;
};

// The exit status is checked with EXPECT because GoogleTest's ASSERT macros return without a value
// and so cannot stand in a function that returns one. The caller goes on after a failed run.
Written plotOf(std::vector<std::string> args) {
    TempDir dir;
    args.insert(args.end(), {"--plot", "p.svg", "-q"});
    ProcessResult r = runDesignHere(args, dir.path());
    EXPECT_EQ(r.exitStatus, 0) << r.errors;
    Written w{dir.read("p.svg").value_or(""), {}, {}};
    w.texts = test::parseSvgTexts(w.svg);
    w.paths = test::parseSvgPaths(w.svg);
    return w;
}

// The layout the command draws in, for a plot of these frequencies; its
// frequency axis, the Smith chart and where the panels are, not their dB.
PlotGeometry layoutOf(double lowMHz, double highMHz, bool linear) {
    PlotInput in;
    in.fMHz = {lowMHz, highMHz};
    in.linear = linear;
    // One network with zero for its curves is enough, since the two frequencies alone set the ends
    // of the axis. A test that needs a true position in dB has to use geometryOf.
    in.networks.push_back({"n", {0, 0, 0, 1}, {{0, 0}, {0, 0}, {0.0, 0.0}}, {}, {}});
    return buildPlot(in, cairoTextWidth()).geometry;
}

// The whole layout of the command's default plot of the ideal pair.
PlotGeometry geometryOf(const SectionState& s) {
    const double fo = test::hertz(s.inputs.fo);
    const DesignPlotRequest r = test::requestOf(
        s.inputs, {rf::designedLadder(rf::lowpassPi(), s), rf::designedLadder(rf::highpassT(), s)},
        rf::sweepFrequencies(fo / 10, fo * 10, 401, false), {});
    // The gain axis depends on the curves, so the real ladders are swept here over the same range
    // as the command's default, fo/10 to fo*10.
    return buildPlot(designPlotInput(r), cairoTextWidth()).geometry;
}

// Splits a label at each " = ", so "a = b" gives a and b. Text without the separator comes back
// whole as one name, so the result is never empty and callers may take front().
std::vector<std::string> namesOf(const std::string& label) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // Stepping by 3 passes over the separator itself; the last name has none after it and is added
    // below the loop.
    for (std::size_t at; (at = label.find(" = ", start)) != std::string::npos; start = at + 3)
        names.push_back(label.substr(start, at - start));
    names.push_back(label.substr(start));
    return names;
}

// Compares channels on the 0 to 1 scale and leaves opacity out. The margin of 0.01 is a little
// over two steps of an 8-bit channel (1/255 is about 0.004), which absorbs the rounding of
// percentages in the SVG.
bool sameColour(const Colour& a, const Colour& b) {
    return std::abs(a.red - b.red) < 0.01 && std::abs(a.green - b.green) < 0.01 &&
           std::abs(a.blue - b.blue) < 0.01;
}

// The range, the linear flag and the losses repeat what extra asks of the command. They must be
// changed together, or the expected positions belong to another plot.
struct MarkCase {
    Inputs inputs;
    std::vector<std::string> extra;
    double lowMHz, highMHz;
    bool linear;
    rf::Losses losses;
};

std::vector<std::string> inputArgs(const Inputs& in) {
    auto text = [](float v) {
        std::array<char, 32> t{};
        std::snprintf(t.data(), t.size(), "%.9g", static_cast<double>(v));
        return std::string(t.data());
    };
    return {"--fo",      text(in.fo), "--fx",      text(in.fx), "--r1",
            text(in.R1), "--r2",      text(in.R2), "--q",       text(in.Q1)};
}

// Both cases the marks used to lie in: five marks within a few pixels of a
// linear axis's end, and 3fo a pixel from fx on a log axis.
const std::vector<MarkCase>& markCases() {
    // In the first case fo lies (1.8 - 0.1) / 999.9, or 0.17 %, along the axis. In the second, 3fo
    // is 21.09 MHz against an fx of 21, about 0.09 % of the two decades apart. The second passes
    // no sweep, so its limits are fo/10 and fo*10.
    static const std::vector<MarkCase> cases{
        {{1.8f, 3.6f, 3000, 50, 12},
         {"--qu-l", "150", "--qu-c", "1000", "--sweep", "0.1:1000:100001", "--lin"},
         0.1,
         1000,
         true,
         {150, 1000, rf::QLaw::fixed, 1.8e6}},
        {{7.03f, 21, 50, 12.5f, 2}, {}, 0.703, 70.3, false, {}},
    };
    return cases;
}

// Works out each mark's frequency apart from the drawing, then looks for it in three places: the
// labels above the gain panel, the dotted lines down it, and the names on the Smith chart.
TEST(PlotFaults, EveryMarkSitsAtItsOwnFrequencyAndJoinsOnlyItsEquals) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    for (const MarkCase& c : markCases()) {
        SCOPED_TRACE(designTitle(c.inputs));
        std::vector<std::string> args = inputArgs(c.inputs);
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Written w = plotOf(args);
        const SectionState s = calculateSection(c.inputs);
        const std::vector<FrequencyMark> marks = designMarks(s.inputs);
        // Looks up a frequency by mark name; a text is taken for a mark's label only if its first
        // name is found here.
        std::map<std::string, double> fOf;
        for (const auto& m : marks)
            fOf[m.name] = m.fMHz;
        const PlotGeometry g = layoutOf(c.lowMHz, c.highMHz, c.linear);

        // Above the panel: every name labelled once, and only with the names
        // of the same frequency.
        std::set<std::string> labelled;
        for (const SvgText& t : w.texts) {
            if (t.at.y >= g.gainPanel.top) continue;
            auto names = namesOf(t.text);
            // The title and other text above the panel do not start with a mark's name and are
            // passed over.
            if (!fOf.count(names.front())) continue;
            for (const auto& n : names) {
                // at() throws for a name that is no mark, so a label joining a mark to something
                // else fails too. The margin is relative: at 21 MHz it is 21 Hz.
                EXPECT_NEAR(fOf.at(n), fOf.at(names.front()), 1e-6 * fOf.at(n)) << t.text;
                // insert reports false when the name is already in the set, which catches a mark
                // labelled in two places.
                EXPECT_TRUE(labelled.insert(n).second) << n << " labelled twice";
            }
        }
        for (const auto& m : marks)
            EXPECT_TRUE(labelled.count(m.name)) << m.name << " has no label";

        // A dotted line down the G panel at each mark's own frequency.
        for (const auto& m : marks) {
            const double x = g.frequency(m.fMHz);
            bool line = std::any_of(w.paths.begin(), w.paths.end(), [&](const test::SvgPath& p) {
                // This dash pattern sets the mark lines apart from the other dashed strokes in the
                // drawing.
                if (p.style.find("dasharray:1.5,3") == std::string::npos) return false;
                return std::any_of(p.pieces.begin(), p.pieces.end(), [&](const auto& piece) {
                    // Two points with the same x make a vertical line. Both ends are held to the
                    // mark's x, so a line that slants away to make room for a label does not pass.
                    return piece.size() == 2 && std::abs(piece[0].x - x) < 0.01 &&
                           std::abs(piece[1].x - x) < 0.01;
                });
            });
            EXPECT_TRUE(line) << m.name << " at x " << x;
        }

        // On the Smith chart each name is written beside its own point.
        const rf::Terminations terms{s.inputs.R1, s.inputs.R2};
        int named = 0;
        for (const rf::Topology* t : rf::pairTopologies()) {
            const rf::Ladder ladder = rf::designedLadder(*t, s);
            for (const SvgText& text : w.texts) {
                // Text further than 20 to the right of the gain panel is taken as the chart's, and
                // its colour tells which network it belongs to.
                if (text.at.x < g.gainPanel.right() + 20 || !sameColour(text.fill, colourOf(*t)))
                    continue;
                for (const auto& n : namesOf(text.text)) {
                    if (!fOf.count(n)) continue;
                    // The marks are in MHz and the analysis takes Hz. The losses must be the
                    // case's own, since they move Zin and with it the point on the chart.
                    rf::Complex Zin =
                        rf::analysePoint(ladder, fOf.at(n) * 1e6, terms, c.losses, {}).Zin;
                    // The chart plots the reflection coefficient against R1: Zin equal to R1 gives
                    // 0, the centre, and a Zin of twice R1 gives 1/3.
                    Point dot =
                        g.smith.map(std::complex<double>((Zin - terms.R1) / (Zin + terms.R1)));
                    // For a joined label each name is tested against its own point, so all of them
                    // must lie within 24 of the one text.
                    EXPECT_LT(std::hypot(text.at.x - dot.x, text.at.y - dot.y), 24)
                        << t->name << " " << text.text << " named away from " << n;
                    ++named;
                }
            }
        }
        // Counted over both networks together, so that a chart with no names at all cannot pass.
        EXPECT_GE(named, 6);
    }
}

TEST(PlotFaults, ACurveBeyondItsPanelIsSaidOnThePanel) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    // Matched by a wire: RL is the 120 dB floor everywhere, far above 60.
    const Written w = plotOf({"--r1", "50", "--r2", "50", "--min-q"});
    // Only the return loss panel's place is read from this layout, so the frequency range given
    // here has no bearing on the result.
    const PlotGeometry g = layoutOf(10, 1000, false);
    for (const rf::Topology* t : rf::pairTopologies()) {
        // Each network must say its own figure in its own colour; one text for both would fail for
        // one of them.
        bool said = std::any_of(w.texts.begin(), w.texts.end(), [&](const SvgText& text) {
            return text.text == "120.0 dB" && sameColour(text.fill, colourOf(*t)) &&
                   text.at.y > g.returnLossPanel.top && text.at.y < g.returnLossPanel.bottom();
        });
        EXPECT_TRUE(said) << t->name;
    }
}

TEST(PlotFaults, LoopsOnTheSmithChartAreDrawnRoundAtHighQ) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    const PlotGeometry g = layoutOf(10, 1000, false);
    for (const char* q : {"--min-q", "1000"}) {
        SCOPED_TRACE(q);
        std::vector<std::string> args{"--r1", "5000", "--r2", "1", "--q", q};
        // Asking for the least Q takes no value, so the "--q" before it is removed: the list ends
        // as --r1 5000 --r2 1 --min-q.
        if (args.back() == "--min-q") args.erase(args.end() - 2);
        const Written w = plotOf(args);
        int loci = 0;
        for (const rf::Topology* t : rf::pairTopologies()) {
            for (const auto& p : w.paths) {
                if (!p.strokedWith(colourOf(*t), 2)) continue;
                for (const auto& piece : p.pieces) {
                    // A locus is told from the panel curves, which share its colour and width, by
                    // having every point inside the chart's circle, with 1 to spare for rounding.
                    bool inChart = std::all_of(piece.begin(), piece.end(), [&](Point a) {
                        return std::hypot(a.x - g.smith.centre.x, a.y - g.smith.centre.y) <=
                               g.smith.radius + 1;
                    });
                    // A turn needs three points, so a plain stroke of two is no locus.
                    if (!inChart || piece.size() < 3) continue;
                    ++loci;
                    // Segments under a pixel cannot be seen to turn.
                    EXPECT_LT(test::largestTurnDeg(piece, 1), 10) << t->name;
                }
            }
        }
        // One unbroken piece for each network; a locus split into several pieces would raise the
        // count.
        EXPECT_EQ(loci, 2);
    }
}

// Calculates the gain at each mark, formats it as the plot should, and looks for that text close
// to the dot's position. The dot's height needs the true gain axis, hence geometryOf.
TEST(PlotFaults, TheGainAtEachMarkIsWrittenBesideIt) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    const Inputs in{7.03f, 21, 50, 12.5f, 2};
    const Written w = plotOf(inputArgs(in));
    const SectionState s = calculateSection(in);
    const PlotGeometry g = geometryOf(s);
    for (const rf::Topology* t : rf::pairTopologies()) {
        const rf::Ladder ladder = rf::designedLadder(*t, s);
        for (const auto& m : designMarks(s.inputs)) {
            const double G =
                rf::analysePoint(ladder, m.fMHz * 1e6, {s.inputs.R1, s.inputs.R2}, {}, {}).G_dB;
            std::array<char, 32> shown{};
            std::snprintf(shown.data(), shown.size(), "%.1f", G);
            std::string text = shown.data();
            // A gain such as -0.04 dB rounds to "-0.0", which the plot is expected to show without
            // a sign.
            if (text == "-0.0") text = "0.0";
            // The plot writes a true minus sign, U+2212, so the hyphen from snprintf is replaced
            // before comparing.
            if (text[0] == '-') text = "\u2212" + text.substr(1);
            const Point dot{g.frequency(m.fMHz), g.gain(G)};
            // Where both networks' dots show the same figure it is written once.
            bool written = std::any_of(w.texts.begin(), w.texts.end(), [&](const SvgText& x) {
                bool colour = sameColour(x.fill, colourOf(rf::lowpassPi())) ||
                              sameColour(x.fill, colourOf(rf::highpassT()));
                return x.text == text && colour && std::hypot(x.at.x - dot.x, x.at.y - dot.y) < 40;
            });
            EXPECT_TRUE(written) << t->name << " " << m.name << " " << text;
        }
    }
}

TEST(PlotFaults, SvgTextIsTextWithItsFontNamed) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    const Written w =
        plotOf({"--fo", "7.03", "--fx", "21", "--r1", "50", "--r2", "12.5", "--q", "2"});
    EXPECT_EQ(w.svg.find("glyph"), std::string::npos); // no outlines in their place
    bool title = false;
    for (const SvgText& t : w.texts) {
        title = title || t.text == "fo 7.03 MHz   fx 21 MHz   R1 50 \u03a9   R2 12.5 \u03a9   Q1 2";
        // The named font must come first, and the generic family has to follow for viewers that
        // lack it.
        EXPECT_EQ(t.fontFamily.rfind("DejaVu Sans, ", 0), 0u) << t.fontFamily;
        EXPECT_NE(t.fontFamily.find("sans-serif"), std::string::npos);
    }
    EXPECT_TRUE(title);
    // Guards the loop above, which would pass over an empty list of texts without checking
    // anything.
    EXPECT_GT(w.texts.size(), 40u);
}

TEST(PlotFaults, OnlyThePlotIsRefinedTheFilesKeepTheGrid) {
    TempDir dir;
    // A high Q on a grid of 7 points is where a smooth curve needs extra frequencies. The CSV goes
    // to standard output, where its lines can be counted beside the plot.
    ProcessResult r = runDesignHere({"--r1", "5000", "--r2", "1", "--q", "1000", "--sweep",
                                     "10:1000:7", "--csv", "-", "--plot", "p.png"},
                                    dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 8); // the header and 7 rows
}

} // namespace
} // namespace vorb::plot
