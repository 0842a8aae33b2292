// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Ladder.h"

#include "calc/SectionCalculation.h"
#include "rf/Designs.h"
#include "rf/Sweep.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace vorb::rf {
namespace {

using test::hertz;
using test::kDesigns;

TEST(Ladder, PartsAreTheDesignsInSiUnits) {
    const SectionState s = calculateSection(Inputs{14.2f, 7, 50, 12.5f, 3});
    const Ladder lp = designedLadder(lowpassPi(), s);
    const Ladder hp = designedLadder(highpassT(), s);
    EXPECT_EQ(lp.topology, &lowpassPi());
    EXPECT_EQ(hp.topology, &highpassT());
    const struct {
        const Ladder& ladder;
        std::size_t index;
        PartKind kind;
        double value;
        const char* name;
        Placement placement;
    } expected[] = {
        {lp, 0, PartKind::capacitor, s.design.lowpass.C1 * 1e-12, "C1", Placement::shunt},
        {lp, 1, PartKind::inductor, s.design.lowpass.Ls * 1e-9, "Ls", Placement::series},
        {lp, 2, PartKind::capacitor, s.design.lowpass.C2 * 1e-12, "C2", Placement::shunt},
        {hp, 0, PartKind::capacitor, s.design.highpass.C1 * 1e-12, "C1", Placement::series},
        {hp, 1, PartKind::inductor, s.design.highpass.Lp * 1e-9, "Lp", Placement::shunt},
        {hp, 2, PartKind::capacitor, s.design.highpass.C2 * 1e-12, "C2", Placement::series},
    };
    for (const auto& e : expected) {
        const Part& p = e.ladder.parts[e.index];
        EXPECT_EQ(p.kind, e.kind) << e.name;
        EXPECT_DOUBLE_EQ(p.value, e.value) << e.name;
        EXPECT_STREQ(partName(e.ladder, e.index), e.name);
        EXPECT_EQ(placement(e.ladder, e.index), e.placement) << e.name;
        EXPECT_EQ(armOf(e.ladder, e.index), static_cast<int>(e.index)) << e.name;
    }
    EXPECT_STREQ(lp.topology->name, "lowpass");
    EXPECT_STREQ(hp.topology->name, "highpass");
}

class DesignedLadders : public ::testing::TestWithParam<Inputs> {
protected:
    SectionState s = calculateSection(GetParam());
    Terminations terms{s.inputs.R1, s.inputs.R2};
    Ladder ladders[2] = {designedLadder(lowpassPi(), s), designedLadder(highpassT(), s)};
    const NetworkResponse& vorbRows(int which) const {
        return which == 0 ? s.response.lowpass : s.response.highpass;
    }
};

TEST_P(DesignedLadders, LosslessNetworksMatchAtFo) {
    for (const Ladder& ladder : ladders) {
        SCOPED_TRACE(ladder.topology->name);
        const Abcd m = ladderAbcd(ladder, hertz(s.inputs.fo), Losses{});
        EXPECT_NEAR(transducerGainDb(m, terms.R1, terms.R2), 0.0, 1e-5);
        EXPECT_GT(returnLossDb(inputImpedance(m, terms.R2), terms.R1), 60.0);
    }
}

TEST_P(DesignedLadders, RowsAgreeWithTheProgramsResponseTable) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(ladders[which].topology->name);
        const NetworkResponse& rows = vorbRows(which);
        for (int row = 0; row < kResponseRows; ++row) {
            const PointAnalysis p = analysePoint(ladders[which], hertz(s.response.freq[row]), terms,
                                                 Losses{}, Reference{});
            EXPECT_NEAR(p.G_dB, rows.G[row], 1e-3) << "row " << row;
            if (row == kFxRow && rows.RL < 60) {
                EXPECT_NEAR(p.RL_dB, rows.RL, 1e-3);
            }
        }
    }
}

// The lossless matched case at fo has closed forms for the stresses.
TEST_P(DesignedLadders, StressesAtFoHaveTheirClosedForms) {
    const double P = 100, R1 = terms.R1, R2 = terms.R2, Q1 = s.inputs.Q1;
    const double E = emfForAvailablePower(P, R1);
    const double f = hertz(s.inputs.fo);
    const LadderSolution lp = solveLadder(ladders[0], f, Losses{}, E, R1, R2);
    const double Rv = R1 / (1 + Q1 * Q1);
    EXPECT_NEAR(abs(lp.parts[0].V) / std::sqrt(P * R1), 1.0, 1e-5);
    EXPECT_NEAR(abs(lp.parts[1].I) / std::sqrt(P / Rv), 1.0, 1e-5);
    EXPECT_NEAR(abs(lp.parts[2].V) / std::sqrt(P * R2), 1.0, 1e-5);

    const LadderSolution hp = solveLadder(ladders[1], f, Losses{}, E, R1, R2);
    const double XC1h = s.design.XC1h;
    const double Rt = R1 * (1 + (XC1h / R1) * (XC1h / R1));
    EXPECT_NEAR(abs(hp.parts[0].I) / std::sqrt(P / R1), 1.0, 1e-5);
    EXPECT_NEAR(abs(hp.parts[1].V) / std::sqrt(P * Rt), 1.0, 1e-5);
    EXPECT_NEAR(abs(hp.parts[2].I) / std::sqrt(P / R2), 1.0, 1e-5);
}

// With lossy parts, anywhere in the band: the source's EMF splits over R1
// and the input, the input power is the parts' loss plus the load's, and the
// solution agrees with the chain matrix.
TEST_P(DesignedLadders, SolutionKeepsKirchhoffAndPower) {
    const Losses losses{40, 150, QLaw::constant, hertz(s.inputs.fo)};
    const Complex E = 3.0;
    for (const Ladder& ladder : ladders) {
        SCOPED_TRACE(ladder.topology->name);
        for (double f : {hertz(s.inputs.fo) / 3, hertz(s.inputs.fo), hertz(s.inputs.fx)}) {
            const LadderSolution sol = solveLadder(ladder, f, losses, E, terms.R1, terms.R2);
            const double scale = abs(E);
            EXPECT_NEAR(abs(sol.V1 + terms.R1 * sol.I1 - E), 0.0, 1e-12 * scale);
            EXPECT_NEAR(abs(sol.V2 - terms.R2 * sol.I2), 0.0, 1e-12 * scale);
            const Abcd m = ladderAbcd(ladder, f, losses);
            const Complex Zin = inputImpedance(m, terms.R2);
            EXPECT_NEAR(abs(sol.V1 / sol.I1 - Zin) / abs(Zin), 0.0, 1e-12);
            double partsPower = 0;
            for (std::size_t i = 0; i < ladder.parts.size(); ++i) {
                const PartState& p = sol.parts[i];
                // each part's V and I are related by its own impedance
                const Complex Z = partImpedance(ladder.parts[i], f, losses);
                EXPECT_NEAR(abs(p.V - Z * p.I), 0.0, 1e-9 * abs(p.V) + 1e-300);
                partsPower += (p.V * conj(p.I)).real();
            }
            const double inPower = (sol.V1 * conj(sol.I1)).real();
            const double loadPower = norm(sol.V2) / terms.R2;
            EXPECT_NEAR(partsPower + loadPower, inPower, 1e-9 * inPower);
            EXPECT_GT(partsPower, 0.0);
            EXPECT_NEAR(10 * std::log10(inPower / loadPower), dissipatedLossDb(m, terms.R2), 1e-9);
            EXPECT_NEAR(10 * std::log10(inPower / loadPower),
                        partsDissipationDb(ladder, f, losses, terms.R2), 1e-9);
            EXPECT_NEAR(10 * std::log10(loadPower / (norm(E) / (4 * terms.R1))),
                        transducerGainDb(m, terms.R1, terms.R2), 1e-9);
        }
    }
}

// Ideal parts dissipate nothing at any frequency, however far from fo:
// exactly 0 dB, where the input power less the load's is rounding noise of
// either sign. Lossy parts far from fo still keep the energy balance: the
// transducer loss is the dissipated part plus the mismatch at the R1 end.
TEST_P(DesignedLadders, DissipationFromThePartsThemselves) {
    const Losses lossy{40, 150, QLaw::fixed, hertz(s.inputs.fo)};
    for (const Ladder& ladder : ladders) {
        SCOPED_TRACE(ladder.topology->name);
        for (double ratio = 1e-5; ratio <= 1e5; ratio *= 3.7) {
            const double f = hertz(s.inputs.fo) * ratio;
            EXPECT_EQ(partsDissipationDb(ladder, f, Losses{}, terms.R2), 0.0) << ratio;
            const Abcd m = ladderAbcd(ladder, f, lossy);
            const double G = transducerGainDb(m, terms.R1, terms.R2);
            if (G < -150) continue; // the mismatch term is then all rounding
            const Complex gamma =
                (inputImpedance(m, terms.R2) - terms.R1) / (inputImpedance(m, terms.R2) + terms.R1);
            const double mismatch = -10 * std::log10(1 - norm(gamma));
            EXPECT_NEAR(partsDissipationDb(ladder, f, lossy, terms.R2) + mismatch, -G,
                        1e-6 * std::max(1.0, -G))
                << ratio;
        }
    }
}

// The pi with its inductor as two of twice the value side by side in the
// series arm, and C2 as two of twice the value in series down the shunt arm:
// the same network, so the same chain matrix and the same figures, each
// joined part carrying its share.
const Topology kJoinedPi{"pi-joined",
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
                             const Part L2{PartKind::inductor, 2 * p[1].value};
                             const Part C2{PartKind::capacitor, 2 * p[2].value};
                             return std::vector<Part>{p[0], L2, L2, C2, C2};
                         }};

TEST_P(DesignedLadders, JoinedPartsActAsTheirOneEquivalent) {
    const Ladder joined = designedLadder(kJoinedPi, s);
    const Losses losses{40, 150, QLaw::constant, hertz(s.inputs.fo)};
    EXPECT_EQ(placement(joined, 2), Placement::series);
    EXPECT_EQ(placement(joined, 4), Placement::shunt);
    for (double f : {hertz(s.inputs.fo) / 3, hertz(s.inputs.fo), hertz(s.inputs.fx)}) {
        const Abcd a = ladderAbcd(joined, f, losses), b = ladderAbcd(ladders[0], f, losses);
        for (auto [x, y] : {std::pair{a.A, b.A}, {a.B, b.B}, {a.C, b.C}, {a.D, b.D}})
            EXPECT_NEAR(abs(x - y), 0.0, 1e-9 * (abs(y) + 1e-12)) << f;
        const Complex E = 2.0;
        const LadderSolution j = solveLadder(joined, f, losses, E, terms.R1, terms.R2);
        const LadderSolution o = solveLadder(ladders[0], f, losses, E, terms.R1, terms.R2);
        const auto near = [](Complex x, Complex y) { return abs(x - y) <= 1e-9 * abs(y); };
        EXPECT_TRUE(near(j.V2, o.V2));
        // side by side: the arm's voltage across each, half its current through each
        for (std::size_t i : {1u, 2u}) {
            EXPECT_TRUE(near(j.parts[i].V, o.parts[1].V));
            EXPECT_TRUE(near(2.0 * j.parts[i].I, o.parts[1].I));
        }
        // in series: the arm's current through each, half its voltage across each
        for (std::size_t i : {3u, 4u}) {
            EXPECT_TRUE(near(j.parts[i].I, o.parts[2].I));
            EXPECT_TRUE(near(2.0 * j.parts[i].V, o.parts[2].V));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rf, DesignedLadders, ::testing::ValuesIn(kDesigns));

} // namespace
} // namespace vorb::rf
