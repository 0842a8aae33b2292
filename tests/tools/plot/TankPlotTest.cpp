// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design tank --plot read back from the SVG: the bands' loci on the
// Smith chart drawn round at high Q, as the pair's are, while the CSV keeps
// the sweep asked for.
#include "support/Oracles.h"
#include "support/TempDir.h"
#include "tools/DesignCommand.h"
#include "tools/plot/CairoRenderer.h"
#include "tools/plot/PlotReadBack.h"
#include "tools/plot/ResponsePlot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace vorb::plot {
namespace {

using vorb::test::ProcessResult;
using vorb::test::runDesignHere;
using vorb::test::TempDir;

// Where the command puts the Smith chart on its 1200 x 800 page.
SmithFrame smithFrame() {
    PlotInput in;
    in.fMHz = {1, 10};
    in.networks.push_back({"n", {0, 0, 0, 1}, {{0, 0}, {0, 0}, {0.0, 0.0}}, {}, {}});
    return buildPlot(in, cairoTextWidth()).geometry.smith;
}

TEST(TankPlot, EveryBandsLocusIsDrawnRoundAtHighQ) {
    VORB_NEED_ORACLE(test::kSvgReader, "libxml2");
    const SmithFrame chart = smithFrame();
    // At Q 100 a band's loop spans about 1 % of the frequency, three points
    // of the fixed 801-point sweep.
    for (const char* bands : {"20m", "80m,10m"}) {
        SCOPED_TRACE(bands);
        TempDir dir;
        ProcessResult r = runDesignHere(
            {"tank", "--r1", "5000", "--q", "100", "--bands", bands, "--plot", "t.svg", "-q"},
            dir.path());
        ASSERT_EQ(r.exitStatus, 0) << r.errors;
        int loci = 0;
        for (const auto& p : test::parseSvgPaths(dir.read("t.svg").value_or(""))) {
            if (p.style.find("stroke-width:2;") == std::string::npos ||
                p.style.find("dasharray") != std::string::npos)
                continue;
            for (const auto& piece : p.pieces) {
                const bool inChart = std::all_of(piece.begin(), piece.end(), [&](Point a) {
                    return std::hypot(a.x - chart.centre.x, a.y - chart.centre.y) <=
                           chart.radius + 1;
                });
                if (!inChart || piece.size() < 3) continue;
                ++loci;
                // Segments under a unit cannot be seen to turn.
                EXPECT_LT(test::largestTurnDeg(piece, 1), 10);
            }
        }
        EXPECT_EQ(loci, static_cast<int>(std::count(bands, bands + std::strlen(bands), ',')) + 1);
    }
}

TEST(TankPlot, TheCsvKeepsTheSweepAsked) {
    TempDir dir;
    ProcessResult r = runDesignHere({"tank", "--r1", "5000", "--q", "100", "--bands", "20m",
                                     "--sweep", "10:20:7", "--csv", "-", "--plot", "t.png"},
                                    dir.path());
    ASSERT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 8); // the header and 7 rows
}

} // namespace
} // namespace vorb::plot
