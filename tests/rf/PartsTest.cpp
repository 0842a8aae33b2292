// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Parts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::rf {
namespace {

// Checks the complex impedance partImpedance gives for a capacitor and an inductor. Default losses
// must leave pure reactance, and a finite Qu must add the series resistance its loss law calls
// for. The tests share two sample parts and work out the expected figures from 2 pi f L and 1 / (2
// pi f C).
constexpr double kPi = std::numbers::pi;
constexpr Part k10pF{PartKind::capacitor, 10e-12};
constexpr Part k100nH{PartKind::inductor, 100e-9};

TEST(Parts, IdealPartsAreTheirReactance) {
    const double f = 100e6;
    const Complex zc = partImpedance(k10pF, f, Losses{});
    const Complex zl = partImpedance(k100nH, f, Losses{});
    EXPECT_EQ(zc.real(), 0.0);
    EXPECT_EQ(zl.real(), 0.0);
    EXPECT_NEAR(zc.imag(), -1 / (2 * kPi * f * 10e-12), 1e-9);
    EXPECT_NEAR(zl.imag(), 2 * kPi * f * 100e-9, 1e-9);
}

TEST(Parts, FixedLawKeepsTheResistanceSetAtFo) {
    // Qu is 200 for the coil and 50 for the capacitor, both taken at 100 MHz: 62.8 ohm / 200 gives
    // 0.314 ohm and 159 ohm / 50 gives 3.18 ohm, held at the other frequencies too.
    const Losses losses{200, 50, QLaw::fixed, 100e6};
    for (double f : {10e6, 100e6, 1e9}) {
        EXPECT_NEAR(partImpedance(k100nH, f, losses).real(), 2 * kPi * 100e6 * 100e-9 / 200, 1e-12);
        EXPECT_NEAR(partImpedance(k10pF, f, losses).real(), 1 / (2 * kPi * 100e6 * 10e-12) / 50,
                    1e-12);
    }
}

TEST(Parts, ConstantLawKeepsQuAtEveryFrequency) {
    const Losses losses{200, 50, QLaw::constant, 100e6};
    for (double f : {10e6, 100e6, 1e9}) {
        const Complex zl = partImpedance(k100nH, f, losses);
        const Complex zc = partImpedance(k10pF, f, losses);
        EXPECT_NEAR(zl.imag() / zl.real(), 200, 1e-9) << f;
        EXPECT_NEAR(-zc.imag() / zc.real(), 50, 1e-9) << f;
    }
}

TEST(Parts, EachQuActsOnItsOwnKind) {
    // An infinite Qu means no loss: a finite reactance over infinity is exactly zero.
    const Losses onlyL{100, std::numeric_limits<double>::infinity(), QLaw::constant, 100e6};
    EXPECT_GT(partImpedance(k100nH, 50e6, onlyL).real(), 0.0);
    EXPECT_EQ(partImpedance(k10pF, 50e6, onlyL).real(), 0.0);
    const Losses onlyC{std::numeric_limits<double>::infinity(), 100, QLaw::fixed, 100e6};
    EXPECT_EQ(partImpedance(k100nH, 50e6, onlyC).real(), 0.0);
    EXPECT_GT(partImpedance(k10pF, 50e6, onlyC).real(), 0.0);
}

} // namespace
} // namespace vorb::rf
