// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/BuiltNetwork.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::rf {
namespace {

// A pi between 100 ohm and 100 ohm with Q1 = 1: every reactance is 100 ohm
// at omega = 1e7, so 1 nF, 10 uH, 1 nF match exactly; all three are on
// every series.
constexpr double kOmega = 1e7;
// The same frequency in hertz, about 1.59 MHz: the functions under test take hertz, while the part
// values here are worked out from kOmega.
const double kFo = kOmega / (2 * std::numbers::pi);
constexpr Terminations kTerms{100, 100};

// The parts stand in the order shunt C, series L, shunt C; the tests rely on it when they index
// parts and values by 0, 1 and 2.
Ladder pi(double C1, double Ls, double C2) {
    return {&lowpassPi(),
            {Part{PartKind::capacitor, C1}, Part{PartKind::inductor, Ls},
             Part{PartKind::capacitor, C2}}};
}

TEST(BuiltNetwork, SnapsEachKindToItsOwnSeries) {
    const Ladder ideal = pi(1.1e-9, 9.3e-6, 0.93e-9);
    // The first series is for inductors and the second for capacitors, so here the inductor keeps
    // its 9.3 uH. 1.1 nF lies midway between 1.0 and 1.2, but by ratio 1.2 is nearer: 1.2 / 1.1 is
    // 1.091 against 1.1 / 1.0 = 1.1.
    const Ladder capsOnly = snapLadder(ideal, {std::nullopt, ESeries::E12});
    EXPECT_EQ(capsOnly.parts[0].value, 1.2e-9);
    EXPECT_EQ(capsOnly.parts[1].value, 9.3e-6);
    EXPECT_EQ(capsOnly.parts[2].value, 1.0e-9);
    const Ladder both = snapLadder(ideal, {ESeries::E6, ESeries::E24});
    EXPECT_EQ(both.parts[0].value, 1.1e-9);
    EXPECT_EQ(both.parts[1].value, 10e-6);
    EXPECT_EQ(both.parts[2].value, 0.91e-9);
}

TEST(BuiltNetwork, TheExactMatchIsFoundWhereTheNearestValuesMissIt) {
    // C1 = 1.1 nF is nearer 1.2 nF than 1.0 nF on E12, yet 1.0 nF is the match.
    const Ladder ideal = pi(1.1e-9, 9.9e-6, 1.02e-9);
    const PartSeries e12{ESeries::E12, ESeries::E12};
    const CombinationSearch s =
        bestCombinations(ideal, e12, {kFo, kTerms, 0.02, 2, 5}, Losses{});
    // Two values on either side of each ideal part, such as 0.82, 1.0, 1.2 and 1.5 nF for C1, make
    // 64 trios. All are tried, though only the best five are kept.
    EXPECT_EQ(s.tried, 4 * 4 * 4);
    ASSERT_EQ(s.ranked.size(), 5U);
    const Combination& best = s.ranked.front();
    EXPECT_EQ(best.values, (std::vector<double>{1.0e-9, 10e-6, 1.0e-9}));
    // Snapping each part by itself would give 1.2 nF, 10 uH and 1.0 nF, so the best trio is not
    // the nearest one, whose rank, counted from 1, must come later.
    EXPECT_FALSE(best.nearest);
    EXPECT_GT(best.match.RL_fo_dB, 100.0);
    EXPECT_GT(s.nearestRank, 1);
    EXPECT_LT(s.nearestMatch.worstRL_dB, best.match.worstRL_dB);
    for (std::size_t i = 1; i < s.ranked.size(); ++i)
        EXPECT_GE(s.ranked[i - 1].match.worstRL_dB, s.ranked[i].match.worstRL_dB);
}

TEST(BuiltNetwork, APartWithoutASeriesKeepsItsIdealValueInEveryTrio) {
    const Ladder ideal = pi(1.1e-9, 9.9e-6, 1.02e-9);
    const CombinationSearch s = bestCombinations(ideal, {std::nullopt, ESeries::E24},
                                                 {kFo, kTerms, 0.02, 2, 100}, Losses{});
    // A value on the series counts itself besides two on either side, hence 5 for C1; 1.02 nF lies
    // between two values, hence 4 for C2. The limit of 100 is above these 20, so the loop below
    // sees every trio.
    EXPECT_EQ(s.tried, 5 * 1 * 4); // 1.1 nF is on E24 itself
    for (const Combination& c : s.ranked)
        EXPECT_EQ(c.values[1], 9.9e-6);
}

TEST(BuiltNetwork, TheBandFigureIsTheLeastReturnLossAcrossTheBand) {
    const Ladder exact = pi(1e-9, 10e-6, 1e-9);
    const std::vector<double> band = bandFrequencies(kFo, 0.05);
    EXPECT_DOUBLE_EQ(band.front(), 0.95 * kFo);
    EXPECT_DOUBLE_EQ(band.back(), 1.05 * kFo);
    const BandMatch m = bandMatch(exact, band, kFo, kTerms, Losses{});
    // Matched at fo only: the edges of the band are the worst.
    EXPECT_GT(m.RL_fo_dB, 100.0);
    EXPECT_DOUBLE_EQ(m.worstRL_dB, std::min(ladderReturnLossDb(exact, band.front(), kTerms, {}),
                                            ladderReturnLossDb(exact, band.back(), kTerms, {})));
}

// An L match from 100 ohm down to 25 ohm: shunt C then series L, Q = sqrt 3.
const Topology kL{"l", "l", "L", "L", {0, 0, 0}, {Placement::shunt, Placement::series},
                  {{"C", PartKind::capacitor, 0}, {"L", PartKind::inductor, 1}}, nullptr};

TEST(BuiltNetwork, ASearchTriesEveryPairOfATwoPartNetwork) {
    const double Q = std::sqrt(3.0);
    // Q is sqrt(100 / 25 - 1). The shunt reactance is 100 / Q and the series one 25 * Q, which
    // gives about 1.73 nF and 4.33 uH.
    const Ladder ideal{&kL, {Part{PartKind::capacitor, Q / (100 * kOmega)},
                             Part{PartKind::inductor, Q * 25 / kOmega}}};
    const Terminations terms{100, 25};
    const PartSeries e12{ESeries::E12, ESeries::E12};
    const CombinationSearch s = bestCombinations(ideal, e12, {kFo, terms, 0.02, 2, 100}, Losses{});
    const std::size_t c = neighbourValues(ESeries::E12, ideal.parts[0].value, 2).size();
    const std::size_t l = neighbourValues(ESeries::E12, ideal.parts[1].value, 2).size();
    EXPECT_EQ(s.tried, static_cast<int>(c * l));
    // At most 5 * 5 pairs can arise, below the limit of 100, so nothing is cut from the ranking.
    ASSERT_EQ(s.ranked.size(), c * l);
    const Ladder nearest = snapLadder(ideal, e12);
    int nearestSeen = 0;
    for (std::size_t i = 0; i < s.ranked.size(); ++i) {
        const Combination& k = s.ranked[i];
        ASSERT_EQ(k.values.size(), 2u);
        Ladder trial = ideal;
        trial.parts[0].value = k.values[0];
        trial.parts[1].value = k.values[1];
        // Compared without a tolerance: the search must reach the very same number as a ladder
        // built by hand from the pair it reports.
        EXPECT_EQ(k.match.RL_fo_dB, ladderReturnLossDb(trial, kFo, terms, {}));
        if (i > 0) {
            EXPECT_GE(s.ranked[i - 1].match.worstRL_dB, k.match.worstRL_dB);
        }
        if (k.values[0] == nearest.parts[0].value && k.values[1] == nearest.parts[1].value) {
            EXPECT_TRUE(k.nearest);
            EXPECT_EQ(s.nearestRank, static_cast<int>(i) + 1);
            ++nearestSeen;
        }
    }
    // The nearest pair has to turn up exactly once; without this count, a ranking that lacks it
    // would pass the loop unnoticed.
    EXPECT_EQ(nearestSeen, 1);
}

} // namespace
} // namespace vorb::rf
