// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Parts re-solved with the others held: a published lossy-coil pi to its
// printed digits and this test's own bisection of the pi's match condition;
// exact matches with lossy parts on both networks and every pair of parts;
// the best single part no neighbouring value beats; and the refusals.
#include "rf/PartSolve.h"

#include "calc/SectionCalculation.h"
#include "rf/Designs.h"
#include "rf/Sweep.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::rf {
namespace {

constexpr double kPi = std::numbers::pi;

// 7 MHz, 1000 ohm to 75.7 ohm, a 3.000 uH coil of unloaded Q 250: printed as
// C1 = 213.010 pF, C2 = 738.782 pF, efficiency 95.315 %.
constexpr double kF = 7e6, kL = 3e-6, kQu = 250, kR1 = 1000, kR2 = 75.7;

struct PiMatch {
    double C1, C2, efficiency;
};

// The pi's match in closed steps: C2 across R2 as a series Ra + jXa with
// u = omega C2 R2; the coil's R and X added; the input admittance's real
// part 1/R1 fixes u (bisected), its imaginary part C1.
PiMatch independentPi() {
    const double w = 2 * kPi * kF, XL = w * kL, RL = XL / kQu;
    const auto residual = [&](double u) {
        const double Ra = kR2 / (1 + u * u), Xa = -kR2 * u / (1 + u * u);
        const double Rz = RL + Ra, Xz = XL + Xa;
        return Rz * Rz + Xz * Xz - kR1 * Rz;
    };
    double lo = 0, hi = 50; // the residual changes sign once between them
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (residual(lo) * residual(mid) <= 0 ? hi : lo) = mid;
    }
    const double u = 0.5 * (lo + hi);
    const double Ra = kR2 / (1 + u * u), Xa = -kR2 * u / (1 + u * u);
    const double Rz = RL + Ra, Xz = XL + Xa;
    return {Xz / (kR1 * Rz) / w, u / kR2 / w, Ra / Rz};
}

double roundedTo(double v, double step) {
    return std::round(v / step) * step;
}

Ladder piWithCoil() {
    // Any starting capacitors: both are solved.
    return {
        &lowpassPi(),
        {{PartKind::capacitor, 100e-12}, {PartKind::inductor, kL}, {PartKind::capacitor, 1e-9}}};
}

TEST(PartSolve, PublishedLossyCoilPiToItsPrintedDigits) {
    const Losses losses{kQu, std::numeric_limits<double>::infinity(), QLaw::fixed, kF};
    const PartSolution s = solveParts(piWithCoil(), {0, 2}, {{kR1, kR2}, losses, kF});
    ASSERT_TRUE(s.ladder);
    const double C1 = s.ladder->parts[0].value, C2 = s.ladder->parts[2].value;
    EXPECT_EQ(s.ladder->parts[1].value, kL);
    EXPECT_DOUBLE_EQ(roundedTo(C1 * 1e12, 0.001), 213.010);
    EXPECT_DOUBLE_EQ(roundedTo(C2 * 1e12, 0.001), 738.782);
    const PiMatch own = independentPi();
    EXPECT_NEAR(C1 / own.C1, 1, 1e-9);
    EXPECT_NEAR(C2 / own.C2, 1, 1e-9);
    const PointAnalysis at = analysePoint(*s.ladder, kF, {kR1, kR2}, losses, {});
    EXPECT_GE(at.RL_dB, 80);
    const double efficiency = std::pow(10, -at.dissipated_dB / 10);
    EXPECT_NEAR(efficiency, own.efficiency, 1e-9);
    EXPECT_DOUBLE_EQ(roundedTo(100 * efficiency, 0.001), 95.315);
}

struct Pair {
    int design;
    bool lowpass;
    std::size_t a, b;
    QLaw law;
};

class ExactPair : public ::testing::TestWithParam<Pair> {};

TEST_P(ExactPair, MatchesAtFoWithLossyPartsAndGivesTheDesignWithoutThem) {
    const Pair& c = GetParam();
    const Inputs in = test::kDesigns[static_cast<std::size_t>(c.design)];
    const SectionState state = calculateSection(in);
    const Ladder ideal = designedLadder(c.lowpass ? lowpassPi() : highpassT(), state);
    // Start away from the design: every part 2 % high, as a built one might be.
    Ladder built = ideal;
    for (Part& p : built.parts)
        p.value *= 1.02;
    const double fo = test::hertz(in.fo);
    const Losses losses{120, 800, c.law, fo};
    const Terminations terms{in.R1, in.R2};
    const PartSolution s = solveParts(built, {c.a, c.b}, {terms, losses, fo});
    ASSERT_TRUE(s.ladder) << "impossible part " << s.impossible->part;
    EXPECT_GE(analysePoint(*s.ladder, fo, terms, losses, {}).RL_dB, 80);
    for (std::size_t i = 0; i < built.parts.size(); ++i) {
        EXPECT_GT(s.ladder->parts[i].value, 0);
        if (i != c.a && i != c.b) {
            EXPECT_EQ(s.ladder->parts[i].value, built.parts[i].value);
        }
    }
    // Lossless, with the held part at its design value: the design.
    const PartSolution d = solveParts(ideal, {c.a, c.b}, {terms, Losses{}, fo});
    ASSERT_TRUE(d.ladder);
    for (std::size_t i = 0; i < ideal.parts.size(); ++i)
        EXPECT_NEAR(d.ladder->parts[i].value / ideal.parts[i].value, 1, 1e-5) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Networks, ExactPair,
    ::testing::Values(Pair{2, true, 0, 2, QLaw::fixed}, Pair{2, true, 0, 1, QLaw::fixed},
                      Pair{2, true, 1, 2, QLaw::constant}, Pair{1, true, 0, 2, QLaw::constant},
                      Pair{2, false, 0, 1, QLaw::fixed}, Pair{2, false, 1, 2, QLaw::fixed},
                      Pair{1, false, 0, 1, QLaw::constant}, Pair{4, true, 0, 2, QLaw::fixed}));

TEST(PartSolve, OnePartTakesTheBestReturnLossNoNeighbourBeats) {
    const SectionState state = calculateSection(Inputs{3.6f, 7.2f, 2500, 50, 12});
    Ladder built = designedLadder(lowpassPi(), state);
    built.parts[0].value = 220e-12; // capacitors from the drawer
    built.parts[2].value = 1.5e-9;
    const double fo = 3.6e6;
    const Losses losses{200, 1000, QLaw::fixed, fo};
    const Terminations terms{2500, 50};
    const PartSolution s = solveParts(built, {1}, {terms, losses, fo});
    ASSERT_TRUE(s.ladder);
    const auto rl = [&](double L) {
        Ladder l = *s.ladder;
        l.parts[1].value = L;
        return analysePoint(l, fo, terms, losses, {}).RL_dB;
    };
    const double L = s.ladder->parts[1].value;
    EXPECT_GT(rl(L), rl(built.parts[1].value));
    for (double step : {1e-4, 1e-3, 1e-2, 0.1})
        for (double side : {-1.0, 1.0})
            EXPECT_GE(rl(L), rl(L * (1 + side * step))) << side * step;
}

TEST(PartSolve, AMatchThatNeedsANegativePartNamesIt) {
    // A coil far too large for the pi: the input capacitor cannot tune it out.
    Ladder built = piWithCoil();
    built.parts[1].value = 20e-6;
    const Losses lossless{};
    const PartSolution s = solveParts(built, {0, 2}, {{kR1, kR2}, lossless, kF});
    ASSERT_FALSE(s.ladder);
    ASSERT_TRUE(s.impossible);
    EXPECT_TRUE(s.impossible->part == 0 || s.impossible->part == 2);
    EXPECT_LE(s.impossible->value, 0);
}

TEST(PartSolve, RefusesNoPartsTheSamePartTwiceOrOneBeyondTheLadder) {
    const SolveProblem p{{kR1, kR2}, {}, kF};
    EXPECT_THROW((void)solveParts(piWithCoil(), {}, p), std::invalid_argument);
    EXPECT_THROW((void)solveParts(piWithCoil(), {1, 1}, p), std::invalid_argument);
    EXPECT_THROW((void)solveParts(piWithCoil(), {3}, p), std::invalid_argument);
}

} // namespace
} // namespace vorb::rf
