// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Sweep.h"

#include "calc/SectionCalculation.h"
#include "rf/Designs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <stdexcept>

namespace vorb::rf {
namespace {

using test::hertz;
using test::kDesigns;

// Checks frequency grids, phase handling and whole network sweeps. The grids are tested for
// spacing, exact ends, refused arguments and strict ascent. unwrapPhase and groupDelay are tried
// on signals whose answer is known in advance. Then sweepNetwork runs over designed lowpass and
// highpass ladders, where DesignedSweep builds the section, both ladders and the frequency list
// anew for each test and design, and the tests check the power balance, the split of losses and
// the sign of the delay point by point.
constexpr double kPi = std::numbers::pi;

TEST(SweepFrequencies, LogSpacingKeepsOneRatioAndBothEnds) {
    const std::vector<double> f = sweepFrequencies(10e6, 1e9, 201, false);
    ASSERT_EQ(f.size(), 201u);
    EXPECT_EQ(f.front(), 10e6);
    EXPECT_EQ(f.back(), 1e9);
    // A factor of 100 over 200 intervals, about 1.0233 a step. The ends are compared exactly,
    // since a last point built up from powers could miss the stop by a rounding.
    const double ratio = std::pow(100.0, 1.0 / 200);
    for (std::size_t i = 1; i < f.size(); ++i)
        EXPECT_NEAR(f[i] / f[i - 1], ratio, 1e-12);
}

TEST(SweepFrequencies, LinearSpacingKeepsOneStepAndBothEnds) {
    const std::vector<double> f = sweepFrequencies(0, 3e6, 4, true);
    ASSERT_EQ(f.size(), 4u);
    for (std::size_t i = 0; i < f.size(); ++i)
        EXPECT_DOUBLE_EQ(f[i], 1e6 * static_cast<double>(i));
    EXPECT_EQ(sweepFrequencies(5, 7, 2, true), (std::vector<double>{5, 7}));
}

TEST(SweepFrequencies, RefusesSweepsThatAreNone) {
    struct Case {
        double start, stop;
        int points;
        bool linear;
    };
    // Zero is refused only for log spacing, where no ratio leads away from it; the linear test
    // above starts at 0. NaN is listed because every ordering comparison with it is false, so a
    // check such as start >= stop would let it by.
    for (const Case& c :
         {Case{1, 2, 1, false}, Case{1, 2, 0, true}, Case{2, 2, 10, true}, Case{3, 2, 10, false},
          Case{0, 2, 10, false}, Case{-1, 2, 10, false}, Case{std::nan(""), 2, 10, true}})
        EXPECT_THROW(sweepFrequencies(c.start, c.stop, c.points, c.linear), std::invalid_argument)
            << c.start << ":" << c.stop << ":" << c.points;
}

// Whether a sweep's frequencies ascend, judged without working them all
// out where the steps are wide, must be what comparing every pair says:
// grids on both sides of where the shortcut stops applying, and ones too
// dense for doubles to tell neighbours apart.
TEST(SweepGrid, AscendsAsEveryPairSays) {
    struct Case {
        double start, stop;
        std::size_t points;
        bool linear, ascends;
    };
    // Doubles near 1e6 lie about 1.16e-10 apart. A span of 1e-12 of that is 1e-6, and 10,000
    // points cut it into steps of 1e-10, so some neighbours round to the same value; 4 points
    // still ascend.
    const double f0 = 1e6;
    // The extreme cases guard the arithmetic: 1e300 / 1e-300 overflows a double, and 1e-310 is
    // subnormal, with fewer digits. One step of nextafter has room for two points but not three.
    for (const Case& c : {
             Case{1e6, 1e8, 200'000, false, true},
             Case{1e6, 1e8, 200'000, true, true},
             Case{f0, f0 * (1 + 1e-6), 150'000, false, true}, // the shortcut
             Case{f0, f0 * (1 + 1e-6), 250'000, false, true}, // every pair
             Case{f0, f0 * (1 + 1e-6), 150'000, true, true},
             Case{f0, f0 * (1 + 1e-6), 250'000, true, true},
             Case{f0, f0 * (1 + 1e-12), 10'000, false, false},
             Case{f0, f0 * (1 + 1e-12), 10'000, true, false},
             Case{f0, f0 * (1 + 1e-12), 4, false, true},
             Case{f0, std::nextafter(f0, 2 * f0), 2, false, true},
             Case{f0, std::nextafter(f0, 2 * f0), 3, true, false},
             Case{1e-300, 1e300, 1'000, false, true},
             Case{1e-310, 1e-309, 100, false, true},
             Case{5, 7, 2, true, true},
         }) {
        const SweepGrid grid{c.start, c.stop, c.points, c.linear};
        bool everyPair = true;
        for (std::size_t i = 1; i < grid.size(); ++i)
            everyPair = everyPair && grid[i - 1] < grid[i];
        EXPECT_EQ(everyPair, c.ascends) << c.start << ":" << c.stop << ":" << c.points;
        EXPECT_EQ(grid.ascends(), everyPair) << c.start << ":" << c.stop << ":" << c.points;
    }
}

TEST(Phase, UnwrapTakesOutWholeTurns) {
    std::vector<double> truth, wrapped;
    for (int i = 0; i < 200; ++i) {
        // Each step is 0.17 rad, well under pi, so the nearest whole turn is never in doubt. The
        // first value, 0.3, is already within a half turn, so the unwrapped run matches the truth
        // without an offset.
        truth.push_back(0.3 - 0.17 * i);
        wrapped.push_back(std::remainder(truth.back(), 2 * kPi));
    }
    const std::vector<double> out = unwrapPhase(wrapped);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], truth[i], 1e-12) << i;
}

TEST(Phase, GroupDelayOfAPureDelay) {
    const double T = 37e-9;
    // Points are 99.5 kHz apart, which turns the phase by only 0.023 rad at 37 ns, far from a
    // wrap. The constant 0.5 magnitude must not affect the delay.
    const std::vector<double> f = sweepFrequencies(1e6, 200e6, 2001, true);
    std::vector<Complex> h;
    for (double fi : f)
        h.push_back(Complex(std::polar(0.5, -2 * kPi * fi * T)));
    for (double tau : groupDelay(f, h))
        EXPECT_NEAR(tau, T, 1e-15);
}

TEST(Phase, GroupDelayOfASeriesInductor) {
    // 2R / (2R + j omega L): tau = (L / 2R) / (1 + (omega L / 2R)^2).
    const double L = 200e-9, R = 50;
    // As a T: a series short, a shunt open, the inductor in series.
    const Ladder ladder{&highpassT(),
                        {Part{PartKind::capacitor, 1e30}, Part{PartKind::capacitor, 1e-30},
                         Part{PartKind::inductor, L}}};
    const std::vector<double> f = sweepFrequencies(1e6, 1e9, 4001, false);
    const NetworkSweep s = sweepNetwork(ladder, f, {R, R}, Losses{}, Reference{});
    // The end points are left out, as they have a neighbour on one side only.
    for (std::size_t i = 1; i + 1 < f.size(); ++i) {
        // At low frequency the delay is L / 2R = 2 ns; it falls to half where a = 1, near 79.6
        // MHz.
        const double a = 2 * kPi * f[i] * L / (2 * R);
        const double expected = (L / (2 * R)) / (1 + a * a);
        EXPECT_NEAR(s.groupDelay[i] / expected, 1.0, 1e-4) << f[i];
    }
}

// Members are initialised in the order declared, so s has to stay first: the terminations, ladders
// and frequencies are all worked out from it.
class DesignedSweep : public ::testing::TestWithParam<Inputs> {
protected:
    SectionState s = calculateSection(GetParam());
    Terminations terms{s.inputs.R1, s.inputs.R2};
    Ladder lowpass = designedLadder(lowpassPi(), s), highpass = designedLadder(highpassT(), s);
    // 401 points over two decades put fo at the middle one, index 200.
    std::vector<double> f =
        sweepFrequencies(hertz(s.inputs.fo) / 10, hertz(s.inputs.fo) * 10, 401, false);
};

TEST_P(DesignedSweep, LosslessPointsKeepPowerAtThe50OhmReference) {
    for (const Ladder* ladder : {&lowpass, &highpass}) {
        const NetworkSweep sweep = sweepNetwork(*ladder, f, terms, Losses{}, Reference{});
        const NetworkSweep* n = &sweep;
        ASSERT_EQ(n->points.size(), f.size());
        ASSERT_EQ(n->groupDelay.size(), f.size());
        for (std::size_t i = 0; i < f.size(); ++i) {
            const PointAnalysis& p = n->points[i];
            EXPECT_EQ(p.f, f[i]);
            // norm is the squared magnitude, so reflected and transmitted power add up to all that
            // came in. The next check, S12 equal to S21, is reciprocity.
            EXPECT_NEAR(norm(p.S.S11) + norm(p.S.S21), 1.0, 1e-9);
            EXPECT_NEAR(abs(p.S.S12 - p.S.S21), 0.0, 1e-12);
            EXPECT_NEAR(10 * std::log10(norm(p.transfer)), p.G_dB, 1e-9);
            EXPECT_NEAR(p.dissipated_dB, 0.0, 1e-6);
        }
    }
}

TEST_P(DesignedSweep, LossySplitsIntoMismatchAndDissipation) {
    for (QLaw law : {QLaw::fixed, QLaw::constant}) {
        const Losses losses{60, 300, law, hertz(s.inputs.fo)};
        // The loop binds to the points member of a temporary sweep, which keeps the whole sweep
        // alive until the loop ends. Going through a function that returns a reference would not
        // extend it before C++23.
        for (const Ladder* ladder : {&lowpass, &highpass})
            for (const PointAnalysis& p :
                 sweepNetwork(*ladder, f, terms, losses, Reference{}).points) {
                if (p.G_dB < -150) continue; // the split is lost in rounding there
                EXPECT_GT(p.dissipated_dB, 0.0);
                // Mismatch and dissipation in dB add up to the total loss. The tolerance widens
                // with that loss, from 1e-6 dB at none to about 1e-4 dB at 100 dB, as rounding
                // weighs more on small outputs.
                EXPECT_NEAR(test::mismatchLossDb(p.Zin, terms.R1) + p.dissipated_dB, -p.G_dB,
                            1e-6 * (1 - p.G_dB));
            }
    }
}

TEST_P(DesignedSweep, GroupDelayOfTheLowpassIsPositiveThroughTheWholeSweep) {
    // The pi's phase falls through -180 degrees above fo; a wrapped jump
    // would show as a spike of the wrong sign.
    const NetworkSweep n = sweepNetwork(lowpass, f, terms, Losses{}, Reference{});
    for (double tau : n.groupDelay)
        EXPECT_GT(tau, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Rf, DesignedSweep, ::testing::ValuesIn(kDesigns));

} // namespace
} // namespace vorb::rf
