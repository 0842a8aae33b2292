// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design --plot as a user runs it: the files it writes, read back, and
// what it refuses.
#include "calc/SectionCalculation.h"
#include "rf/Designs.h"
#include "rf/Sweep.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/DesignPlot.h"
#include "tools/plot/PlotReadBack.h"
#include "tools/plot/PlotRequest.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace vorb::plot {
namespace {

using vorb::test::designJson;
using vorb::test::ProcessResult;
using vorb::test::RunAs;
using vorb::test::runDesign;
using vorb::test::TempDir;

std::string text(float value) {
    std::array<char, 32> t{};
    std::snprintf(t.data(), t.size(), "%.9g", static_cast<double>(value));
    return t.data();
}

// Every input is passed explicitly, so a run made with these options does not depend on the
// command's defaults for them.
std::vector<std::string> inputOptions(const Inputs& in) {
    return {"--fo",      text(in.fo), "--fx",      text(in.fx), "--r1",
            text(in.R1), "--r2",      text(in.R2), "--q",       text(in.Q1)};
}

// Counts the direct children only, so a subdirectory counts as one whatever it holds. The tests
// use it to show that a run leaves no extra file behind.
std::size_t entries(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// The geometry of the command's default plot of the inputs, laid out here
// as the command lays it out.
PlotGeometry geometryOf(const Inputs& wanted, const rf::Losses& losses) {
    SectionState s = calculateSection(wanted);
    // The sweep and the ladders use the inputs the calculation hands back in s, not the ones asked
    // for. The range is a decade either side of fo, so 7.03 MHz gives 0.703 to 70.3 MHz; another
    // range would move every expected pixel.
    double fo = rf::testing::hertz(s.inputs.fo);
    const DesignPlotRequest r = test::requestOf(
        s.inputs,
        {rf::designedLadder(rf::lowpassPi(), s), rf::designedLadder(rf::highpassT(), s)},
        rf::sweepFrequencies(fo / 10, fo * 10, 401, false), losses);
    return buildPlot(designPlotInput(r), cairoTextWidth()).geometry;
}

TEST(PlotCommand, EachFormatByItsEnding) {
    TempDir dir;
    // The upper-case ending shows that the format is chosen without regard to case.
    for (const char* name : {"p.png", "p.SVG", "p.pdf"}) {
        ProcessResult r = runDesign({"--plot", name, "-q"}, dir.path());
        EXPECT_EQ(r.exitStatus, 0) << r.errors;
        EXPECT_EQ(r.errors, "");
    }
    test::RgbImage png = test::readPngFile(dir / "p.png");
    EXPECT_EQ(png.width, 1200);
    EXPECT_EQ(png.height, 800);
    EXPECT_FALSE(test::parseSvgPaths(*dir.read("p.SVG")).empty());
    // With -singlefile, pdftoppm adds .png to the output root and no page number, which gives
    // page.png. The quotes keep the shell from splitting the directory's path.
    std::string convert = "pdftoppm -r 36 -png -singlefile '" + (dir / "p.pdf").string() + "' '" +
                          (dir / "page").string() + "'";
    EXPECT_EQ(std::system(convert.c_str()), 0);
    EXPECT_EQ(test::readPngFile(dir / "page.png").width, 420); // 840 pt at 36 dpi
    // Three plots and the page converted from the PDF: 3 + 1 = 4, so no temporary file remains.
    EXPECT_EQ(entries(dir.path()), 4u);
}

// Runs the command twice on the same options, once for its JSON rows and once for the SVG. Each
// row is turned into a pixel by a geometry built here, and a solid curve of the network's colour
// must pass through that pixel.
TEST(PlotCommand, CurvesPassThroughTheCommandsOwnRows) {
    struct Case {
        Inputs inputs;
        std::vector<std::string> lossOptions;
        rf::Losses losses;
    };
    std::vector<Case> cases;
    for (const Inputs& in : rf::testing::kDesigns)
        cases.push_back({in, {}, rf::Losses{}});
    const Inputs& first = rf::testing::kDesigns[1];
    // The options and the Losses beside them must describe the same parts, because the command is
    // given the former and the expected geometry is built from the latter.
    cases.push_back({first,
                     {"--qu-l", "80", "--qu-c", "300", "--q-law", "constant"},
                     {80, 300, rf::QLaw::constant, rf::testing::hertz(first.fo)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(designTitle(c.inputs));
        TempDir dir;
        std::vector<std::string> args = inputOptions(c.inputs);
        args.insert(args.end(), c.lossOptions.begin(), c.lossOptions.end());
        // The rows are taken before --plot is added to args, so both runs share the same design
        // and loss options.
        nlohmann::json doc = designJson(args, dir.path());
        args.insert(args.end(), {"--plot", "p.svg", "-q"});
        ASSERT_EQ(runDesign(args, dir.path()).exitStatus, 0);
        auto paths = test::parseSvgPaths(*dir.read("p.svg"));
        PlotGeometry g = geometryOf(c.inputs, c.losses);
        int checked = 0;
        for (const char* network : {"lowpass", "highpass"}) {
            Colour colour =
                colourOf(std::string(network) == "lowpass" ? rf::lowpassPi() : rf::highpassT());
            for (const auto& row : doc[network]["rows"]) {
                double f = row["f_MHz"], G = row["G_dB"];
                // A row outside either axis has no place on the panel, so it is passed over and
                // not counted.
                if (!g.frequency.covers(f) || !g.gain.covers(G)) continue;
                EXPECT_TRUE(test::solidPathThrough(paths, colour, g.frequency(f), g.gain(G)))
                    << network << " " << f << " MHz " << G << " dB";
                ++checked;
            }
        }
        // Without a least count the test would pass if every row fell outside the axes.
        EXPECT_GE(checked, 8);
    }
}

TEST(PlotCommand, StandardPartsDashedAndTheirToleranceAsABand) {
    TempDir dir;
    ProcessResult r = runDesign({"--series", "E12", "--tol-l", "5", "--tol-c", "2", "--trials",
                                 "200", "--plot", "p.svg", "-q"},
                                dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    auto paths = test::parseSvgPaths(*dir.read("p.svg"));
    for (const Colour& c : {colourOf(rf::lowpassPi()), colourOf(rf::highpassT())}) {
        int dashed = 0;
        for (const auto& p : paths) {
            // The bool adds 0 or 1. More than 100 points in the first piece tells a curve over the
            // sweep from short dashed strokes of the same colour and width.
            dashed += p.strokedWith(c, 2) && p.style.find("dasharray") != std::string::npos &&
                      p.pieces[0].size() > 100;
        }
        EXPECT_EQ(dashed, 3); // G, RL and the Smith chart
    }
    int bands = 0; // G and RL of each network, a polygon over the whole sweep
    for (const auto& p : paths) {
        // Bands are known by their fill opacity alone, whatever their colour, so this one count
        // covers both networks: two panels times two networks is 4.
        bands += p.style.find("fill-opacity:0.22") != std::string::npos && p.pieces[0].size() > 100;
    }
    EXPECT_EQ(bands, 4);
}

TEST(PlotCommand, RefusesANameOfNoImageFormat) {
    TempDir dir;
    for (const char* name : {"plot.jpg", "plot", "-"}) {
        ProcessResult r = runDesign({"--plot", name}, dir.path());
        // A refused name gives status 2, while a plot that fails in the writing gives 1, as the
        // next test expects.
        EXPECT_EQ(r.exitStatus, 2) << name;
        EXPECT_EQ(r.errors, std::string("vorb-design: --plot: '") + name +
                                "' ends in neither .png, .svg nor .pdf\n");
        EXPECT_EQ(r.output, "");
    }
    EXPECT_EQ(entries(dir.path()), 0u);
}

TEST(PlotCommand, APlotThatCannotBeWrittenLeavesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir / "locked");
    std::filesystem::create_directory(dir / "taken.png");
    // Others may list and enter this directory but not create files in it. The parent is opened to
    // everyone below, so that a failure comes from the target itself and not from the way to it.
    std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    // Three different causes: a directory that may not be written, one that does not exist, and a
    // name already held by a directory.
    for (const char* name : {"locked/p.png", "missing/p.svg", "taken.png"}) {
        // Run without privileges because root passes over permission bits and could write into the
        // locked directory.
        ProcessResult r =
            runDesign({"--plot", name, "--csv", "a.csv"}, dir.path(), RunAs::unprivileged);
        EXPECT_EQ(r.exitStatus, 1) << name;
        // rfind from position 0 yields 0 only when the message starts with this prefix; the rest
        // of the text is left open.
        EXPECT_EQ(r.errors.rfind(std::string("vorb-design: ") + name + ": ", 0), 0u) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "locked"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "taken.png"));
    EXPECT_EQ(entries(dir.path()), 2u); // the CSV beside it not written either
}

} // namespace
} // namespace vorb::plot
