// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Figures.h"

#include "calc/SectionCalculation.h"
#include "rf/Designs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vorb::rf {
namespace {

using test::hertz;
using test::kDesigns;

// The pi with its inductor as two parts side by side in the series arm and
// C2 as two in series down the shunt arm, each of its own value, so that the
// walk's joined arms are checked against the chain matrix's.
const Topology kJoined{"pi-joined",
                       "joined",
                       "Joined pi",
                       "joined pi",
                       {0, 0, 0},
                       {Placement::shunt, Placement::series, Placement::shunt},
                       {{"C1", PartKind::capacitor, 0},
                        {"La", PartKind::inductor, 1},
                        {"Lb", PartKind::inductor, 1},
                        {"C2a", PartKind::capacitor, 2},
                        {"C2b", PartKind::capacitor, 2}},
                       [](const SectionState& s) {
                           const std::vector<Part> p = designedLadder(lowpassPi(), s).parts;
                           return std::vector<Part>{p[0],
                                                    {PartKind::inductor, 1.5 * p[1].value},
                                                    {PartKind::inductor, 3.0 * p[1].value},
                                                    {PartKind::capacitor, 1.25 * p[2].value},
                                                    {PartKind::capacitor, 5.0 * p[2].value}};
                       }};

// |a - b| within `rel` of the larger, or of `floor` where both are smaller.
::testing::AssertionResult near(double a, double b, double rel, double floor = 1e-300) {
    const double scale = std::max({std::fabs(a), std::fabs(b), floor});
    if (std::fabs(a - b) <= rel * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << ", " << std::fabs(a - b) / scale;
}

class FastFigures : public ::testing::TestWithParam<Inputs> {};

// Every figure against the point analysis (the general chain matrix, its
// slope and the per-part currents), for every law, both networks and the
// joined one, from a hundredth of fo to a hundred times it (fo among them,
// where RL reaches its floor).
TEST_P(FastFigures, AgreeWithThePointAnalysisTo1e9) {
    const SectionState s = calculateSection(GetParam());
    const Terminations terms{s.inputs.R1, s.inputs.R2};
    const double fo = hertz(s.inputs.fo);
    const double inf = std::numeric_limits<double>::infinity();
    const Losses cases[] = {Losses{},
                            {80, 400, QLaw::fixed, fo},
                            {50, 250, QLaw::constant, fo},
                            {120, inf, QLaw::constant, fo},
                            {inf, 90, QLaw::fixed, fo}};
    const std::vector<double> f = sweepFrequencies(fo / 100, fo * 100, 401, false);
    const Reference refs[] = {{}, {terms.R1, terms.R2}};
    for (const Ladder& ladder : {designedLadder(lowpassPi(), s), designedLadder(highpassT(), s),
                                 designedLadder(kJoined, s)}) {
        for (const Losses& losses : cases) {
            const LadderFigures fast(ladder, terms, losses);
            for (double fi : f) {
                const PointAnalysis p = analysePoint(ladder, fi, terms, losses, Reference{});
                const SweepFigures q = fast.at(fi);
                SCOPED_TRACE(::testing::Message() << ladder.topology->name << " " << fi);
                EXPECT_TRUE(near(q.G_dB, p.G_dB, 1e-10));
                EXPECT_TRUE(near(q.RL_dB, p.RL_dB, 1e-9));
                // An ideal ladder dissipates exactly nothing, both ways.
                EXPECT_TRUE(near(q.dissipated_dB, p.dissipated_dB, 1e-10));
                EXPECT_TRUE(near(q.groupDelay_s, p.groupDelay_s, 1e-9));
                // Each figure alone is the one of all of them.
                EXPECT_EQ(fast.at(fi, kDelay).groupDelay_s, q.groupDelay_s);
                EXPECT_EQ(fast.at(fi, kDissipated).dissipated_dB, q.dissipated_dB);
                EXPECT_EQ(fast.gainDb(fi), q.G_dB);
                EXPECT_EQ(fast.returnLossDb(fi), q.RL_dB);
                // The chain matrix and the S-parameters are the same doubles.
                for (const Reference& ref : refs) {
                    const SParameters a = fast.sParameters(fi, ref);
                    const SParameters b =
                        sParameters(ladderAbcd(ladder, fi, losses), ref.Z01, ref.Z02);
                    EXPECT_EQ(a.S11, b.S11);
                    EXPECT_EQ(a.S21, b.S21);
                    EXPECT_EQ(a.S12, b.S12);
                    EXPECT_EQ(a.S22, b.S22);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rf, FastFigures, ::testing::ValuesIn(kDesigns));

// A part given another value is the ladder built with it, its fixed-law
// resistance following the value as partResistance takes it.
TEST(FastFigures, APartGivenAnotherValueIsTheLadderWithIt) {
    const SectionState s = calculateSection(kDesigns[1]);
    const Terminations terms{s.inputs.R1, s.inputs.R2};
    const double fo = hertz(s.inputs.fo);
    for (const QLaw law : {QLaw::fixed, QLaw::constant}) {
        const Losses losses{60, 300, law, fo};
        Ladder ladder = designedLadder(lowpassPi(), s);
        LadderFigures fast(ladder, terms, losses);
        for (std::size_t i = 0; i < ladder.parts.size(); ++i) {
            ladder.parts[i].value *= 1.0 + 0.07 * static_cast<double>(i + 1);
            fast.setValue(i, ladder.parts[i].value);
        }
        for (double fi : {fo, 2 * fo, 3 * fo}) {
            const PointAnalysis p = analysePoint(ladder, fi, terms, losses, Reference{});
            EXPECT_TRUE(near(fast.gainDb(fi), p.G_dB, 1e-10)) << fi;
            EXPECT_TRUE(near(fast.returnLossDb(fi), p.RL_dB, 1e-9)) << fi;
            EXPECT_TRUE(near(fast.at(fi).dissipated_dB, p.dissipated_dB, 1e-10)) << fi;
        }
    }
}

} // namespace
} // namespace vorb::rf
