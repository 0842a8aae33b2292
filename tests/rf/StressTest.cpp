// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Stress.h"

#include "calc/SectionCalculation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vorb::rf {
namespace {

// Checks the voltages, currents and powers that ladderStress finds in the parts of a lowpass pi
// and a highpass T. Each design runs through calculateSection and designedLadder to become a
// ladder, and matchedAtFo supplies the frequency, power and terminations to drive it with.
// Lossless results are held to closed forms, lossy ones to the balance of power, and mismatched
// loads to the 1 + rho rule. Part 0 sits at the R1 end, part 1 in the middle and part 2 at the R2
// end.
struct DesignCase {
    Inputs inputs;
    double power_W;
};

// Equal and unequal terminations, low and high Q, a tube anode among them.
const std::vector<DesignCase> kDesigns{
    {{14.0f, 28.0f, 50.0f, 50.0f, 1.0f}, 5.0},
    {{7.0f, 14.0f, 2000.0f, 50.0f, 12.0f}, 100.0},
    {{100.0f, 200.0f, 200.0f, 50.0f, 3.0f}, 1.0},
    {{3.5f, 7.0f, 1000.0f, 100.0f, 5.0f}, 400.0},
};

// The design rounds through single precision and the program's pi, so it
// matches to about a part in a million: closed forms hold to 1e-4.
constexpr double kRelative = 1e-4;

// The tolerance scales with the expected value, so that value must be positive: zero would demand
// exact equality and a negative one could not pass.
void expectNear(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, kRelative * expected) << what;
}

// The inputs give fo in MHz, while the stress case takes Hz.
StressCase matchedAtFo(const DesignCase& d) {
    return {d.inputs.fo * 1e6, d.power_W, d.inputs.R1, Complex(d.inputs.R2)};
}

TEST(Stress, LosslessPiMatchesItsClosedForms) {
    for (const DesignCase& d : kDesigns) {
        const SectionState s = calculateSection(d.inputs);
        const double P = d.power_W, R1 = d.inputs.R1, R2 = d.inputs.R2;
        const LadderStress st =
            ladderStress(designedLadder(lowpassPi(), s), matchedAtFo(d), Losses{});
        // With no loss and a match, the full power shows across either termination: 5 W in 50 ohm
        // is sqrt(250) = 15.8 V.
        expectNear(st.parts[0].Vrms, std::sqrt(P * R1), "V(C1)");
        expectNear(st.parts[2].Vrms, std::sqrt(P * R2), "V(C2)");
        // The coil's current carries all of P through the series resistance Rv, so I^2 Rv = P.
        expectNear(st.parts[1].Irms, std::sqrt(P / s.design.Rv), "I(Ls)");
        // XC1 = R1/Q1: the shunt capacitor at the R1 end handles P Q1.
        expectNear(st.parts[0].reactive_VA, P * s.inputs.Q1, "Q(C1)");
        expectNear(st.parts[0].Vpeak, std::sqrt(2 * P * R1), "peak V(C1)");
        expectNear(st.load_W, P, "load");
        for (const PartStress& p : st.parts)
            EXPECT_EQ(p.dissipated_W, 0.0);
    }
}

TEST(Stress, LosslessTMatchesItsClosedForms) {
    for (const DesignCase& d : kDesigns) {
        const SectionState s = calculateSection(d.inputs);
        const double P = d.power_W, R1 = d.inputs.R1, R2 = d.inputs.R2;
        // C1 in series with R1, restated as a parallel pair, shows the resistance Rt = R1 (1 +
        // (XC1/R1)^2) at the middle node. Lp is across that node, so P = V^2 / Rt gives its
        // voltage.
        const double Rt = R1 * (1 + std::pow(s.design.XC1h / R1, 2));
        const LadderStress st =
            ladderStress(designedLadder(highpassT(), s), matchedAtFo(d), Losses{});
        expectNear(st.parts[0].Irms, std::sqrt(P / R1), "I(C1)");
        expectNear(st.parts[2].Irms, std::sqrt(P / R2), "I(C2)");
        expectNear(st.parts[1].Vrms, std::sqrt(P * Rt), "V(Lp)");
        expectNear(st.input_W, P, "input");
    }
}

TEST(Stress, WhatThePartsDissipateIsWhatTheLoadDoesNotGet) {
    for (const QLaw law : {QLaw::fixed, QLaw::constant}) {
        for (const DesignCase& d : kDesigns) {
            const SectionState s = calculateSection(d.inputs);
            const Losses losses{100, 400, law, d.inputs.fo * 1e6};
            for (const Ladder& l :
                 {designedLadder(lowpassPi(), s), designedLadder(highpassT(), s)}) {
                StressCase c = matchedAtFo(d);
                c.f *= 1.3; // off fo too, where the two laws differ
                const LadderStress st = ladderStress(l, c, losses);
                double heat = 0;
                for (const PartStress& p : st.parts)
                    heat += p.dissipated_W;
                EXPECT_GT(heat, 0.0);
                EXPECT_NEAR(heat, st.input_W - st.load_W, 1e-9 * d.power_W);
                // power_W is what the source has available; away from fo part of it is reflected,
                // so less enters the ladder.
                EXPECT_LT(st.input_W, d.power_W);
            }
        }
    }
}

TEST(Stress, LoadsOfOneSwrRunRoundItsCircle) {
    // The angle is that of the reflection coefficient: 0 gives the highest resistance, 50 * 3 =
    // 150 ohm, and 180 the lowest, 50 / 3 = 16.7 ohm.
    EXPECT_NEAR(loadOfSwr(50, 3, 0).real(), 150, 1e-9);
    EXPECT_NEAR(loadOfSwr(50, 3, 180).real(), 50.0 / 3, 1e-9);
    EXPECT_NEAR(std::abs(loadOfSwr(50, 3, 180).imag()), 0, 1e-9);
    EXPECT_NEAR(abs(loadOfSwr(50, 1, 77) - Complex(50)), 0, 1e-12);
    const Complex z = loadOfSwr(50, 2, 90);
    const double rho = abs((z - 50.0) / (z + 50.0));
    EXPECT_NEAR(rho, 1.0 / 3, 1e-12);
}

TEST(Stress, AMismatchedLoadRaisesTheStressAtTheLoadEndByOnePlusRho) {
    // A lossless network passes P (1 - rho^2) to the load: across it
    // |V|^2 = P R2 |1 + Gamma|^2, largest at phase 0; through it
    // |I|^2 = P/R2 |1 - Gamma|^2, largest at phase 180.
    const double swr = 2.5, rho = (swr - 1) / (swr + 1);
    for (const DesignCase& d : kDesigns) {
        const SectionState s = calculateSection(d.inputs);
        const double P = d.power_W, R2 = d.inputs.R2;
        const SwrStress pi =
            stressOverSwr(designedLadder(lowpassPi(), s), matchedAtFo(d), R2, swr, Losses{});
        expectNear(pi.parts[2].Vrms.value, std::sqrt(P * R2) * (1 + rho), "V(C2)");
        // Exact equality needs 0 here, and 180 below, to be among the phases the sweep tries.
        EXPECT_EQ(pi.parts[2].Vrms.phase_deg, 0.0);
        const SwrStress t =
            stressOverSwr(designedLadder(highpassT(), s), matchedAtFo(d), R2, swr, Losses{});
        expectNear(t.parts[2].Irms.value, std::sqrt(P / R2) * (1 + rho), "I(C2)");
        EXPECT_EQ(t.parts[2].Irms.phase_deg, 180.0);
        // At SWR 1 rho is zero and each phase gives the same load, so the worst case must equal
        // the single matched one.
        const SwrStress matched =
            stressOverSwr(designedLadder(lowpassPi(), s), matchedAtFo(d), R2, 1.0, Losses{});
        const LadderStress once =
            ladderStress(designedLadder(lowpassPi(), s), matchedAtFo(d), Losses{});
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(matched.parts[i].Vrms.value, once.parts[i].Vrms, 1e-9 * once.parts[i].Vrms);
            EXPECT_GT(pi.parts[i].Vrms.value, once.parts[i].Vrms);
        }
    }
}

} // namespace
} // namespace vorb::rf
