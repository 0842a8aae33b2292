// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TankRetune.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace vorb::rf {
namespace {

double w(double f) {
    return 2 * std::numbers::pi * f;
}

// The input impedance with the two capacitors found, from a chain matrix
// built here.
Complex zinWith(const TankNetwork& net, double C1, double C2, double f, double R2,
                const Losses& losses) {
    Abcd m;
    for (std::size_t i = 0; i < net.parts.size(); ++i) {
        Part part = net.parts[i].part;
        if (static_cast<int>(i) == net.tune) part.value = C1;
        if (static_cast<int>(i) == net.load) part.value = C2;
        const Complex Z = partImpedance(part, f, losses);
        m = m * (net.parts[i].place == ArmPlace::series ? seriesElement(Z) : shuntElement(1.0 / Z));
    }
    return (m.A * R2 + m.B) / (m.C * R2 + m.D);
}

double returnLoss(Complex Z, double R1) {
    return -20 * std::log10(abs((Z - R1) / (Z + R1)));
}

TankNetwork designed(bool piL, const Band& band, QDefinition d, double R1 = 2500, double R2 = 50,
                     double Q = 12) {
    const double f = band.design_Hz();
    return piL ? piLNetwork(designPiL(R1, R2, defaultMiddleResistance(R1, R2), f, Q, d))
               : piNetwork(designPi(R1, R2, f, Q, d));
}

TEST(TankRetune, MatchesExactlyAtEveryBandsEdgesWithIdealAndLossyParts) {
    const double R1 = 2500, R2 = 50;
    for (const bool piL : {false, true}) {
        for (const QDefinition d : {QDefinition::r1, QDefinition::total}) {
            for (const Band& band : defaultHfBands()) {
                const TankNetwork net = designed(piL, band, d);
                const Losses lossy{120, 1000, QLaw::fixed, band.design_Hz()};
                for (const Losses& losses : {Losses{}, lossy}) {
                    const BandRetune b = retuneBand(net, band, R1, R2, losses);
                    for (const auto& [edge, f] :
                         {std::pair{b.low, band.low_Hz}, std::pair{b.high, band.high_Hz}}) {
                        SCOPED_TRACE(testing::Message()
                                     << band.name << (piL ? " pi-L " : " pi ") << qDefinitionName(d)
                                     << " at " << f
                                     << (std::isinf(losses.QuL) ? " ideal" : " lossy"));
                        ASSERT_TRUE(edge.matched);
                        const Complex Z = zinWith(net, edge.C1, edge.C2, f, R2, losses);
                        EXPECT_GE(returnLoss(Z, R1), 40);
                        EXPECT_NEAR(Z.real() / R1, 1, 1e-8);
                        EXPECT_NEAR(Z.imag() / R1, 0, 1e-8);
                        EXPECT_GE(edge.RL_dB, 40);
                    }
                    // Lower in the band takes more capacitance.
                    EXPECT_GT(b.low.C1, b.high.C1);
                    EXPECT_GT(b.low.C2, b.high.C2);
                }
            }
        }
    }
}

TEST(TankRetune, AtTheDesignFrequencyGivesTheDesignBack) {
    const PiDesign p = designPi(2000, 50, 7e6, 10, QDefinition::total);
    const Retune r = retuneTank(piNetwork(p), 7e6, 2000, 50, Losses{});
    ASSERT_TRUE(r.matched);
    EXPECT_NEAR(r.C1 / p.C1, 1, 1e-9);
    EXPECT_NEAR(r.C2 / p.C2, 1, 1e-9);
    // Near the least Q both roots of the closed form give capacitors above
    // 0: u = (R2 +- sqrt(R1 R2 - XL^2)) / XL, C2 = u / (w R2). Retuning
    // keeps to the one nearer the C2 in place.
    const PiDesign low = designPi(2000, 50, 7e6, 6.3, QDefinition::r1);
    const double XL = w(7e6) * low.L;
    double roots[2];
    for (int k = 0; k < 2; ++k)
        roots[k] = (50 + (k ? -1 : 1) * std::sqrt(2000 * 50 - XL * XL)) / XL / (w(7e6) * 50);
    ASSERT_GT(roots[1], 0);
    const int designRoot = std::fabs(roots[0] - low.C2) < std::fabs(roots[1] - low.C2) ? 0 : 1;
    EXPECT_NEAR(roots[designRoot] / low.C2, 1, 1e-9);
    for (int k = 0; k < 2; ++k) {
        const TankNetwork held = withCapacitors(piNetwork(low), low.C1, roots[k] * 1.01);
        const Retune r2 = retuneTank(held, 7e6, 2000, 50, Losses{});
        ASSERT_TRUE(r2.matched);
        EXPECT_NEAR(r2.C2 / roots[k], 1, 1e-9) << k;
        EXPECT_NEAR(zinWith(held, r2.C1, r2.C2, 7e6, 50, Losses{}).real() / 2000, 1, 1e-9);
    }
}

TEST(TankRetune, NoMatchWhenTheCoilIsTooLargeForTheFrequency) {
    // X(L) beyond sqrt(R1 R2) has no pair of capacitors.
    const TankNetwork net = piNetwork(designPi(2000, 50, 7e6, 10, QDefinition::r1));
    const double fTooHigh = 1.5 * std::sqrt(2000.0 * 50) / (w(1) * net.parts[1].part.value);
    EXPECT_FALSE(retuneTank(net, fTooHigh, 2000, 50, Losses{}).matched);
    const Band wide{"wide", 7e6, fTooHigh};
    const TankRanges ranges = capacitorRanges({retuneBand(net, wide, 2000, 50, Losses{})}, 0);
    ASSERT_FALSE(ranges.flags.empty());
    EXPECT_EQ(ranges.flags[0].kind, TankFlagKind::noMatch);
    EXPECT_NE(ranges.flags[0].message.find("wide"), std::string::npos);
}

TEST(TankRetune, RangesOverTheBandsAndTheirFlags) {
    const double R1 = 2500, R2 = 50, cout = 30e-12;
    std::vector<BandRetune> bands;
    for (const Band& band : defaultHfBands())
        bands.push_back(retuneBand(designed(false, band, QDefinition::r1), band, R1, R2, Losses{}));
    const TankRanges ranges = capacitorRanges(bands, cout);
    // 10m's high edge: C1 about Q / (w R1) = 26 pF, less 30 pF of valve.
    const auto flagged = [&](const std::string& band, TankFlagKind kind, const char* part) {
        return std::any_of(ranges.flags.begin(), ranges.flags.end(), [&](const TankFlag& f) {
            return f.band == band && f.kind == kind && std::string(f.part) == part;
        });
    };
    EXPECT_TRUE(flagged("10m", TankFlagKind::tuneBelowZero, "C1"));
    EXPECT_FALSE(flagged("160m", TankFlagKind::tuneBelowZero, "C1"));
    // Over the lowest band's low edge to 10m's high edge C2 spans far more
    // than ten to one: the low bands want a padder.
    EXPECT_NEAR(ranges.load.max, bands.front().low.C2, 1e-18);
    EXPECT_NEAR(ranges.load.min, bands.back().high.C2, 1e-18);
    EXPECT_GT(ranges.load.max / ranges.load.min, kVariableCapacitorRatio);
    EXPECT_TRUE(flagged("160m", TankFlagKind::beyondRange, "C2"));
    EXPECT_FALSE(flagged("10m", TankFlagKind::beyondRange, "C2"));
    for (const TankFlag& f : ranges.flags) {
        if (f.kind != TankFlagKind::beyondRange || std::string(f.part) != "C2") continue;
        // The padder it names brings the band within the variable's range.
        const std::size_t at = f.message.find("padder of ");
        ASSERT_NE(at, std::string::npos) << f.message;
        const double padder = std::stod(f.message.substr(at + 10)) * 1e-12;
        const auto& b = *std::find_if(bands.begin(), bands.end(),
                                      [&](const BandRetune& r) { return r.band.name == f.band; });
        EXPECT_LE(b.low.C2 - padder, kVariableCapacitorRatio * ranges.load.min * (1 + 1e-3))
            << f.message;
        EXPECT_GE(b.high.C2 - padder, ranges.load.min * (1 - 1e-3)) << f.message;
    }
    // The tune range is net of cout and leaves out the bands below zero.
    EXPECT_GT(ranges.tune.min, 0);
    EXPECT_NEAR(ranges.tune.max, bands.front().low.C1 - cout, 1e-18);
}

TEST(TankRetune, ABandWhoseOwnSpanIsBeyondTheVariableGetsNoPadder) {
    const auto edges = [](const char* name, double low_pF, double high_pF) {
        const double p = 1e-12;
        return BandRetune{
            {name, 1e6, 2e6}, {true, 100 * p, high_pF * p, 120}, {true, 90 * p, low_pF * p, 120}};
    };
    // C2: 10 to 12 pF on one band sets the variable at 10 to 100 pF; 50 to
    // 200 pF on the other spans more than the variable's 90 pF.
    const TankRanges ranges = capacitorRanges(
        {edges("top", 10, 12), edges("bottom", 50, 200), edges("middle", 60, 105)}, 0);
    int flags = 0;
    for (const TankFlag& f : ranges.flags) {
        if (std::string(f.part) != "C2") continue;
        ++flags;
        EXPECT_NE(f.band, "top");
        const bool padder = f.message.find("padder of 5 pF") != std::string::npos;
        const bool span = f.message.find("own span is wider") != std::string::npos;
        EXPECT_TRUE(f.band == "middle" ? padder : span) << f.message;
    }
    EXPECT_EQ(flags, 2);
}

} // namespace
} // namespace vorb::rf
