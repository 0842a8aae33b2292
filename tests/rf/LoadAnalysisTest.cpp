// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/LoadAnalysis.h"

#include "calc/SectionCalculation.h"
#include "rf/Designs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::rf {
namespace {

using test::hertz;
using test::kDesigns;

constexpr double kPi = std::numbers::pi;

double dB(double ratio) {
    return 10 * std::log10(ratio);
}

class LoadedDesign : public ::testing::TestWithParam<Inputs> {
protected:
    SectionState s = calculateSection(GetParam());
    double fo = hertz(s.inputs.fo);
    double R1 = s.inputs.R1, R2 = s.inputs.R2;
    Ladder ladders[2] = {designedLadder(lowpassPi(), s), designedLadder(highpassT(), s)};
};

TEST_P(LoadedDesign, IntoR2GivesTheFiguresOfTheResistiveAnalysis) {
    const Load load = Load::resistance(R2);
    for (const Losses& losses :
         {Losses{}, Losses{60, 300, QLaw::fixed, fo}, Losses{80, 400, QLaw::constant, fo}})
        for (const Ladder& ladder : ladders)
            for (double f : {fo / 7, fo / 2, fo, 1.7 * fo, 9 * fo}) {
                const PointAnalysis a = analyseIntoLoad(ladder, f, R1, load, losses, {50, 75});
                const PointAnalysis b = analysePoint(ladder, f, {R1, R2}, losses, {50, 75});
                EXPECT_NEAR(a.G_dB, b.G_dB, 1e-9 * (1 + std::fabs(b.G_dB)));
                EXPECT_NEAR(a.RL_dB, b.RL_dB, 1e-9 * (1 + b.RL_dB));
                EXPECT_NEAR(a.dissipated_dB, b.dissipated_dB, 1e-9);
                EXPECT_NEAR(abs(a.Zin - b.Zin), 0, 1e-9 * abs(b.Zin));
                EXPECT_NEAR(abs(a.transfer - b.transfer), 0, 1e-9 * abs(b.transfer));
                EXPECT_EQ(a.S.S21, b.S.S21);
                EXPECT_EQ(a.f, f);
            }
}

// The pi and the T matched exactly at fo, worked out here in double precision
// (the program's design rounds through single precision, too coarsely for a
// mismatched load's closed form): the pi around Rv = R1 / (1 + Q^2), the T
// around Rt = R1 (1 + Q^2), each with Q2 the second half's Q.
Part capacitorOf(double X, double w) {
    return {PartKind::capacitor, 1 / (w * -X)};
}
Part inductorOf(double X, double w) {
    return {PartKind::inductor, X / w};
}

Ladder exactPi(double R1, double R2, double Q, double fo) {
    const double w = 2 * kPi * fo, Rv = R1 / (1 + Q * Q), Q2 = std::sqrt(R2 / Rv - 1);
    return {&lowpassPi(),
            {capacitorOf(-R1 / Q, w), inductorOf((Q + Q2) * Rv, w), capacitorOf(-R2 / Q2, w)}};
}

Ladder exactT(double R1, double R2, double Q, double fo) {
    const double w = 2 * kPi * fo, Rt = R1 * (1 + Q * Q), Q2 = std::sqrt(Rt / R2 - 1);
    return {&highpassT(),
            {capacitorOf(-Q * R1, w), inductorOf(Rt / (Q + Q2), w), capacitorOf(-Q2 * R2, w)}};
}

// Lossless and matched at fo, the network passes the load's mismatch to the
// R1 end unchanged: |Gamma in| = |Gamma L| against R2, and G = 1 - |Gamma L|^2.
TEST_P(LoadedDesign, LosslessMatchAtFoPassesTheLoadsMismatch) {
    const double P = 10, Q = s.inputs.Q1;
    for (const Ladder& ladder : {exactPi(R1, R2, Q, fo), exactT(R1, R2, Q, fo)}) {
        ASSERT_GT(analysePoint(ladder, fo, {R1, R2}, Losses{}, {}).RL_dB, 100);
        for (double x : {-2.0, -0.5, 0.2, 1.0}) {
            const Complex ZL(R2, x * R2);
            const double gammaL = abs((ZL - R2) / (ZL + R2));
            const Load load = Load::atFo(ZL, fo);
            const PointAnalysis p = analyseIntoLoad(ladder, fo, R1, load, Losses{}, {});
            EXPECT_NEAR(p.G_dB, dB(1 - gammaL * gammaL), 1e-9) << x;
            EXPECT_NEAR(p.RL_dB, -20 * std::log10(gammaL), 1e-9) << x;
            EXPECT_NEAR(dB(norm(p.transfer)), p.G_dB, 1e-9);
            EXPECT_NEAR(p.dissipated_dB, 0, 1e-9);
            const LadderStress st = stressIntoLoad(ladder, fo, P, R1, load, Losses{});
            EXPECT_NEAR(st.load_W, P * (1 - gammaL * gammaL), 1e-9 * P) << x;
            EXPECT_NEAR(st.input_W, st.load_W, 1e-9 * P);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rf, LoadedDesign, ::testing::ValuesIn(kDesigns));

// One series inductor (a T whose first part is a short, whose shunt arm is
// open and whose last part is the inductor) into a series R-L: the source
// sees R1 + jwL + ZL(f).
TEST(LoadAnalysis, SeriesInductorIntoASeriesRLFollowsItsClosedForm) {
    const double L = 300e-9, R1 = 50, fo = 10e6;
    const Ladder series{&highpassT(),
                        {Part{PartKind::capacitor, 1e30}, Part{PartKind::capacitor, 1e-30},
                         Part{PartKind::inductor, L}}};
    const Load load = Load::atFo({20, 35}, fo);
    for (double f : {1e6, 5e6, fo, 23e6, 100e6}) {
        const double w = 2 * kPi * f;
        const double X = 35 * f / fo;
        const double expectedG = dB(4 * R1 * 20 / (std::pow(R1 + 20, 2) + std::pow(w * L + X, 2)));
        const Complex Zin(20, w * L + X);
        const double expectedRL = -20 * std::log10(abs((Zin - R1) / (Zin + R1)));
        const PointAnalysis p = analyseIntoLoad(series, f, R1, load, Losses{}, {});
        EXPECT_NEAR(p.G_dB, expectedG, 1e-9) << f;
        EXPECT_NEAR(p.RL_dB, expectedRL, 1e-9) << f;
        EXPECT_NEAR(abs(p.Zin - Zin), 0, 1e-9) << f;
        // All the available power that reaches the load's 20 ohm.
        const LadderStress st = stressIntoLoad(series, f, 1, R1, load, Losses{});
        EXPECT_NEAR(dB(st.load_W), expectedG, 1e-9) << f;
    }
}

TEST(LoadAnalysis, AMeasuredLoadIsRefusedBeyondItsFile) {
    const Load load =
        Load::measured(parseTouchstoneOnePort("# MHZ S RI\n1 0 0\n20 0.1 0\n", "ant.s1p"));
    const SectionState s = calculateSection(kDesigns[0]);
    const Ladder lowpass = designedLadder(lowpassPi(), s);
    const NetworkSweep in = sweepIntoLoad(lowpass, {1e6, 10e6, 20e6}, 50, load, Losses{}, {});
    EXPECT_EQ(in.points.size(), 3u);
    EXPECT_THROW((void)sweepIntoLoad(lowpass, {1e6, 21e6}, 50, load, Losses{}, {}), LoadError);
}

} // namespace
} // namespace vorb::rf
