// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Figures.h"

#include "calc/SectionCalculation.h"
#include "rf/Designs.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vorb::rf {
namespace {

using testing::hertz;
using testing::kDesigns;

class FastFigures : public ::testing::TestWithParam<Inputs> {};

TEST_P(FastFigures, EqualThePointAnalysisForEveryLawAndBothNetworks) {
    const SectionState s = calculateSection(GetParam());
    const Terminations terms{s.inputs.R1, s.inputs.R2};
    const double fo = hertz(s.inputs.fo);
    const double inf = std::numeric_limits<double>::infinity();
    const Losses cases[] = {Losses{},
                            {80, 400, QLaw::fixed, fo},
                            {50, 250, QLaw::constant, fo},
                            {120, inf, QLaw::constant, fo},
                            {inf, 90, QLaw::fixed, fo}};
    // fo itself is among them, where RL reaches its floor
    const std::vector<double> f = sweepFrequencies(fo / 100, fo * 100, 401, false);
    std::vector<double> G(f.size()), RL(f.size());
    for (const Ladder& ladder : {designedLadder(lowpassPi(), s), designedLadder(highpassT(), s)}) {
        for (const Losses& losses : cases) {
            gainAndReturnLoss(ladder, f.data(), f.size(), terms, losses, G.data(), RL.data());
            for (std::size_t i = 0; i < f.size(); ++i) {
                const PointAnalysis p = analysePoint(ladder, f[i], terms, losses, Reference{});
                const double scale = 1e-9 * (1 + std::fabs(p.G_dB));
                EXPECT_NEAR(G[i], p.G_dB, scale) << ladder.topology->name << " " << f[i];
                EXPECT_NEAR(RL[i], p.RL_dB, 1e-6) << ladder.topology->name << " " << f[i];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rf, FastFigures, ::testing::ValuesIn(kDesigns));

} // namespace
} // namespace vorb::rf
