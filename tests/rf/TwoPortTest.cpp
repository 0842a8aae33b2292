// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TwoPort.h"

#include "rf/Designs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vorb::rf {
namespace {

// Checks the chain-matrix arithmetic of two-ports and the figures drawn from it: input impedance,
// gain, S-parameters, return loss and dissipated loss. Circuits are built by multiplying series
// and shunt elements from source to load, then compared with hand-worked values or with laws such
// as reciprocity and conservation of power. Complex results are compared here part by part, so the
// tolerance applies to the real and the imaginary part separately.
void expectNear(Complex actual, Complex expected, double tol = 1e-12) {
    EXPECT_NEAR(actual.real(), expected.real(), tol);
    EXPECT_NEAR(actual.imag(), expected.imag(), tol);
}

TEST(Abcd, CascadeMultipliesTheMatricesInOrder) {
    // ZY is 0.7 - j0.1, so A of the first product must be 1.7 - j0.1.
    const Complex Z{10, 20}, Y{0.01, -0.03};
    const Abcd m = seriesElement(Z) * shuntElement(Y);
    // [1 Z; 0 1] [1 0; Y 1] = [1 + ZY, Z; Y, 1]
    expectNear(m.A, 1.0 + Z * Y);
    expectNear(m.B, Z);
    expectNear(m.C, Y);
    expectNear(m.D, 1.0);
    // Swapping the elements moves 1 + ZY from A to D, so a product taken in the wrong order shows.
    const Abcd r = shuntElement(Y) * seriesElement(Z);
    expectNear(r.A, 1.0);
    expectNear(r.D, 1.0 + Z * Y);
    // B is Z in either order; it is A that proves cascade() puts its first argument on the source
    // side.
    const Abcd c = cascade(seriesElement(Z), shuntElement(Y));
    expectNear(c.A, m.A);
    expectNear(c.B, m.B);
}

TEST(Abcd, CascadeOfPassiveElementsIsReciprocal) {
    const Abcd m = shuntElement({0, 0.02}) * seriesElement({3, 40}) * shuntElement({0.001, 0.05}) *
                   seriesElement({0, -70});
    // Each element has determinant 1, and the determinant of a product is the product of the
    // determinants, losses or not.
    expectNear(m.A * m.D - m.B * m.C, 1.0);
}

// Simple circuits whose figures are worked out by hand.
struct Circuit {
    // Also the suffix of the test's name, so it must be unique and hold no spaces or dashes.
    std::string name;
    Abcd m;
    double R1, R2;
    Complex Zin;
    double G_dB;
    Complex S11, S21; // referred to R1 and R2
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const Circuit& c, std::ostream* os) {
    *os << c.name;
}

class KnownCircuit : public ::testing::TestWithParam<Circuit> {};

TEST_P(KnownCircuit, FiguresAreTheWorkedOnes) {
    const Circuit& c = GetParam();
    expectNear(inputImpedance(c.m, c.R2), c.Zin, 1e-9);
    // The worked gains are given to five decimals, hence the looser tolerance.
    EXPECT_NEAR(transducerGainDb(c.m, c.R1, c.R2), c.G_dB, 1e-4);
    const SParameters s = sParameters(c.m, c.R1, c.R2);
    expectNear(s.S11, c.S11, 1e-9);
    expectNear(s.S21, c.S21, 1e-9);
    // S12 is held to the figure for S21 because these circuits are reciprocal, even where R1 and
    // R2 differ.
    expectNear(s.S12, c.S21, 1e-9);
    // norm() is the squared magnitude, so the factor is 10 and not 20.
    EXPECT_NEAR(10 * std::log10(norm(s.S21)), transducerGainDb(c.m, c.R1, c.R2), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    TwoPort, KnownCircuit,
    ::testing::Values(
        Circuit{"ThroughMatched", Abcd{}, 50, 50, 50, 0, 0, 1},
        // 4 R1 R2 / (R1 + R2)^2 = 20000 / 22500
        Circuit{"ThroughMismatched", Abcd{}, 100, 50, 50, -0.51153, -1.0 / 3,
                2 * std::sqrt(5000.0) / 150},
        // 50 in series: Gamma 1/3, S21 2/3
        Circuit{"SeriesResistor", seriesElement(50), 50, 50, 100, -3.52183, 1.0 / 3, 2.0 / 3},
        // 25 across: 50 || 25 = 16.67, Gamma -1/2
        Circuit{"ShuntResistor", shuntElement(1.0 / 25), 50, 50, 50.0 / 3, -6.02060, -0.5, 0.5},
        // j50 in series: Zin 50 + j50, Gamma j/(2 + j) ... |S21|^2 = 4 / 5
        Circuit{"SeriesReactance", seriesElement({0, 50}), 50, 50, Complex{50, 50}, -0.96910,
                Complex{0, 50} / Complex{100, 50}, 100.0 / Complex{100, 50}}),
    [](const auto& circuit) { return circuit.param.name; });

TEST(SParameters, UnequalReferencesOfAThrough) {
    // A through from 50 to 100 ohm is a step: S11 = (100 - 50) / 150.
    const SParameters s = sParameters(Abcd{}, 50, 100);
    expectNear(s.S11, 1.0 / 3);
    expectNear(s.S22, -1.0 / 3);
    // The square is 8/9, which with the 1/9 reflected makes up the whole power.
    expectNear(s.S21, 2 * std::sqrt(5000.0) / 150);
    expectNear(s.S12, s.S21);
}

TEST(SParameters, LosslessNetworkKeepsPowerAtAnyReference) {
    const Abcd m = shuntElement({0, 0.013}) * seriesElement({0, 87}) * shuntElement({0, -0.004});
    // The first entry names the pair type so that the list's type can be deduced. The unequal
    // pairs matter: a wrong scaling of S21 by the two references would cancel at 50 and 50.
    for (const auto& [Z01, Z02] : {std::pair{50.0, 50.0}, {75.0, 12.5}, {300.0, 50.0}}) {
        const SParameters s = sParameters(m, Z01, Z02);
        EXPECT_NEAR(norm(s.S11) + norm(s.S21), 1.0, 1e-12);
        EXPECT_NEAR(norm(s.S22) + norm(s.S12), 1.0, 1e-12);
    }
}

TEST(ReturnLoss, FromTheReflectionAtTheSourceResistance) {
    struct Case {
        Complex Zin;
        double R1, RL;
    };
    // 100 and 25 ohm both give |Gamma| = 1/3, a short and a pure reactance give 1 and so 0 dB. An
    // offset of j0.001 gives 1e-5, or 100 dB; j1e-6 would give 160 dB but is held at 120, as is
    // the infinite loss of an exact match.
    for (const Case& c : {Case{100, 50, 9.54243}, Case{25, 50, 9.54243}, Case{0, 50, 0},
                          Case{{0, 50}, 50, 0}, Case{{50, 1e-3}, 50, 100.0},
                          // an exact match and the near one below the floor
                          Case{50, 50, 120}, Case{{50, 1e-6}, 50, 120}})
        EXPECT_NEAR(returnLossDb(c.Zin, c.R1), c.RL, 1e-3) << c.Zin << " at " << c.R1;
}

TEST(Loss, TransducerLossIsMismatchPlusDissipated) {
    // 50 in series between 50 and 50: the load takes 1/2 of the input
    // power, and 1/9 of the available power is reflected.
    using test::mismatchLossDb;
    const Abcd m = seriesElement(50);
    EXPECT_NEAR(dissipatedLossDb(m, 50), 10 * std::log10(2.0), 1e-12);
    EXPECT_NEAR(mismatchLossDb(inputImpedance(m, 50), 50), -10 * std::log10(8.0 / 9), 1e-12);
    // 3.0103 dB dissipated and 0.5115 dB of mismatch make 3.5218 dB, the gain of the
    // SeriesResistor circuit with its sign turned.
    EXPECT_NEAR(dissipatedLossDb(m, 50) + mismatchLossDb(inputImpedance(m, 50), 50),
                -transducerGainDb(m, 50, 50), 1e-12);
}

TEST(Loss, ReactancesDissipateNothing) {
    const Abcd m = seriesElement({0, 30}) * shuntElement({0, 0.02}) * seriesElement({0, -9});
    // This network is mismatched to 50 ohm, yet the result is 0 because reflected power does not
    // count as dissipated.
    EXPECT_NEAR(dissipatedLossDb(m, 50), 0.0, 1e-12);
    EXPECT_NEAR(dissipatedLossDb(Abcd{}, 50), 0.0, 1e-15);
}

} // namespace
} // namespace vorb::rf
