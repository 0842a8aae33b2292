// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TankDesign.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace vorb::rf {
namespace {

constexpr double kPi = std::numbers::pi;

double w(double f) {
    return 2 * kPi * f;
}

// The ladder's chain matrix built here from the design's values, apart
// from the network the code builds.
Abcd piAbcd(double C1, double L, double C2, double f) {
    return shuntElement({0, w(f) * C1}) * seriesElement({0, w(f) * L}) *
           shuntElement({0, w(f) * C2});
}

Complex zin(const Abcd& m, double R2) {
    return (m.A * R2 + m.B) / (m.C * R2 + m.D);
}

struct PiCase {
    double R1, R2, f, Q;
    QDefinition d;
};

const PiCase kPiCases[] = {
    {2000, 50, 7e6, 10, QDefinition::r1},    {2000, 50, 7e6, 10, QDefinition::total},
    {4500, 50, 1.9e6, 12, QDefinition::r1},  {4500, 50, 28.85e6, 12, QDefinition::total},
    {1000, 75, 14e6, 3.7, QDefinition::r1},  {1000, 75, 14e6, 3.7, QDefinition::total},
    {50, 600, 3.6e6, 5, QDefinition::r1},    {50, 600, 3.6e6, 5, QDefinition::total},
    {300, 300, 10e6, 1, QDefinition::total}, {2500, 50, 21e6, 40, QDefinition::total},
};

TEST(TankPi, MatchesR1AndHoldsItsQDefinition) {
    for (const PiCase& c : kPiCases) {
        SCOPED_TRACE(testing::Message()
                     << c.R1 << " -> " << c.R2 << " Q " << c.Q << " " << qDefinitionName(c.d));
        const PiDesign p = designPi(c.R1, c.R2, c.f, c.Q, c.d);
        const Complex Z = zin(piAbcd(p.C1, p.L, p.C2, c.f), c.R2);
        EXPECT_NEAR(Z.real() / c.R1, 1.0, 1e-9);
        EXPECT_NEAR(Z.imag() / c.R1, 0.0, 1e-9);
        // The halves' Q read off the parts: C1 across R1, C2 across R2.
        const double Q1 = c.R1 * w(c.f) * p.C1, Q2 = c.R2 * w(c.f) * p.C2;
        EXPECT_NEAR(c.d == QDefinition::r1 ? Q1 : Q1 + Q2, c.Q, 1e-9 * c.Q);
    }
}

// Values as printed. 2000 to 50 ohm at 7 MHz, Q 10: I. White (G3SEK),
// "Pi-Net math", amps@contesting.com, 4 Aug 1999 (lists.contesting.com/
// pipermail/amps/1999-August/012584.html): C1 = 114 pF, C2 = 562 pF,
// L = 5.06 uH by Q = R1/X(C1), and C1 = 102.1 pF, L = 5.57 uH, C2 = 463.9 pF
// by the ARRL Handbook's formula since 1995 (Q1 + Q2). 500 to 50 ohm at
// 4 MHz, Q 10: the HP-65 EE pac program 9A's example (archived.hpcalc.org/
// greendyk/hp65-cards/EE109A-help.htm): C1 = 7.9577e-10, C2 = 2.4006e-9,
// L = 2.5639e-6, X(C1) = R1/Q.
TEST(TankPi, GivesTheHandbooksWorkedExamples) {
    const struct {
        double R1, R2, f, Q;
        QDefinition d;
        double C1_pF, L_uH, C2_pF, printedDigits;
    } examples[] = {
        {2000, 50, 7e6, 10, QDefinition::r1, 114, 5.06, 562, 3},
        {2000, 50, 7e6, 10, QDefinition::total, 102.1, 5.57, 463.9, 3},
        {500, 50, 4e6, 10, QDefinition::r1, 795.77, 2.5639, 2400.6, 5},
    };
    for (const auto& e : examples) {
        SCOPED_TRACE(testing::Message() << e.R1 << " ohm " << qDefinitionName(e.d));
        const PiDesign p = designPi(e.R1, e.R2, e.f, e.Q, e.d);
        const double tolerance = 0.5 * std::pow(10.0, 1 - e.printedDigits); // half the last digit
        EXPECT_NEAR(p.C1 * 1e12 / e.C1_pF, 1, tolerance);
        EXPECT_NEAR(p.L * 1e6 / e.L_uH, 1, tolerance);
        EXPECT_NEAR(p.C2 * 1e12 / e.C2_pF, 1, tolerance);
    }
}

// A printed table for 14 MHz, Q 10, 50 ohm: www.vk6fh.com/vk6fh/pi_coupler.htm,
// credited to the 1947 ARRL Handbook (National Radio Co.). Its values were
// read off charts, so they scatter by a few per cent (C2 at 3000 ohm by
// 7 %, the most); Q there is R1 / X(C1).
TEST(TankPi, FollowsThePrintedTableFor14MHz) {
    const struct {
        double R1, C1_pF, C2_pF, L_uH;
    } table[] = {
        {1000, 112, 460, 1.4}, {1500, 75, 355, 2},   {2000, 56, 275, 2.5}, {2500, 45, 225, 3.1},
        {3000, 37, 175, 3.6},  {3500, 32, 145, 4.2}, {4000, 28, 117, 4.7}, {4500, 25, 85, 5.3},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.R1);
        const PiDesign p = designPi(row.R1, 50, 14e6, 10, QDefinition::r1);
        EXPECT_NEAR(p.C1 * 1e12 / row.C1_pF, 1, 0.03);
        EXPECT_NEAR(p.C2 * 1e12 / row.C2_pF, 1, 0.08);
        EXPECT_NEAR(p.L * 1e6 / row.L_uH, 1, 0.04);
    }
}

TEST(TankPi, RefusesAQBelowWhatTheTerminationsNeed) {
    const struct {
        double R1, R2;
        QDefinition d;
        double least;
    } cases[] = {
        {2000, 50, QDefinition::r1, std::sqrt(39.0)},
        {2000, 50, QDefinition::total, std::sqrt(39.0)},
        {50, 600, QDefinition::r1, 0},
        {50, 600, QDefinition::total, std::sqrt(11.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qDefinitionName(c.d));
        EXPECT_NEAR(leastQ(c.R1, c.R2, c.d), c.least, 1e-12);
        if (c.least == 0) continue;
        try {
            designPi(c.R1, c.R2, 7e6, 0.99 * c.least, c.d);
            ADD_FAILURE() << "designed below the least Q";
        } catch (const TankRefusal& e) {
            EXPECT_NE(std::string(e.what()).find("below what the band needs"), std::string::npos)
                << e.what();
        }
        // At the least Q one capacitor is open: an L network, still matched.
        const PiDesign p = designPi(c.R1, c.R2, 7e6, c.least, c.d);
        EXPECT_NEAR(std::min(p.C1 * c.R1, p.C2 * c.R2) / std::max(p.C1 * c.R1, p.C2 * c.R2), 0,
                    1e-6);
        EXPECT_NEAR(zin(piAbcd(p.C1, p.L, p.C2, 7e6), c.R2).real() / c.R1, 1, 1e-9);
    }
    EXPECT_THROW(designPi(2000, 50, 7e6, 0, QDefinition::r1), TankRefusal);
    EXPECT_THROW(designPi(0, 50, 7e6, 10, QDefinition::r1), TankRefusal);
    EXPECT_THROW(designPi(2000, 50, -1, 10, QDefinition::r1), TankRefusal);
}

TEST(TankPiL, IsThePiToTheMiddleThenAnLSection) {
    for (const QDefinition d : {QDefinition::r1, QDefinition::total}) {
        const double R1 = 2500, R2 = 50, f = 3.74e6, Q = 12;
        const double Rmid = defaultMiddleResistance(R1, R2);
        EXPECT_NEAR(Rmid, std::sqrt(125000.0), 1e-9);
        const PiLDesign p = designPiL(R1, R2, Rmid, f, Q, d);
        // The L-section alone turns R2 into Rmid.
        const Abcd lsection = shuntElement({0, w(f) * p.Cmid}) * seriesElement({0, w(f) * p.L2});
        const Complex Zmid = zin(lsection, R2);
        EXPECT_NEAR(Zmid.real() / Rmid, 1, 1e-9);
        EXPECT_NEAR(Zmid.imag() / Rmid, 0, 1e-9);
        // The whole: C1, L1, the joined C2, L2.
        const Abcd whole = shuntElement({0, w(f) * p.pi.C1}) * seriesElement({0, w(f) * p.pi.L}) *
                           shuntElement({0, w(f) * p.C2()}) * seriesElement({0, w(f) * p.L2});
        const Complex Z = zin(whole, R2);
        EXPECT_NEAR(Z.real() / R1, 1, 1e-9);
        EXPECT_NEAR(Z.imag() / R1, 0, 1e-9);
        EXPECT_DOUBLE_EQ(p.C2(), p.pi.C2 + p.Cmid);

        const TankNetwork net = piLNetwork(p);
        ASSERT_EQ(net.parts.size(), 4u);
        const char* names[] = {"C1", "L1", "C2", "L2"};
        const ArmPlace places[] = {ArmPlace::shunt, ArmPlace::series, ArmPlace::shunt,
                                   ArmPlace::series};
        const double values[] = {p.pi.C1, p.pi.L, p.C2(), p.L2};
        for (int i = 0; i < 4; ++i) {
            EXPECT_STREQ(net.parts[i].name, names[i]);
            EXPECT_EQ(net.parts[i].place, places[i]);
            EXPECT_DOUBLE_EQ(net.parts[i].part.value, values[i]);
        }
        EXPECT_NEAR(tankInputImpedance(net, f, Losses{}, R2).real() / R1, 1, 1e-9);
    }
    EXPECT_THROW(designPiL(2500, 50, 50, 3.7e6, 12, QDefinition::r1), TankRefusal);
    // The pi's least Q is set by R1 to Rmid.
    EXPECT_THROW(designPiL(2500, 50, 250, 3.7e6, 2.9, QDefinition::r1), TankRefusal);
    EXPECT_NO_THROW(designPiL(2500, 50, 250, 3.7e6, 3.1, QDefinition::r1));
}

TEST(TankNetwork, TransferImpedanceIsOneOverCOfTheLoadedChain) {
    const TankNetwork net = piLNetwork(designPiL(3000, 50, 300, 7.15e6, 12, QDefinition::total));
    const Losses lossy{150, 800, QLaw::constant, 7.15e6};
    for (const Losses& losses : {Losses{}, lossy}) {
        for (const double f : {7.15e6, 14.3e6, 35.75e6, 1e6}) {
            Abcd m;
            for (const TankPart& p : net.parts) {
                const Complex Z = partImpedance(p.part, f, losses);
                m = m * (p.place == ArmPlace::series ? seriesElement(Z) : shuntElement(1.0 / Z));
            }
            const Abcd loaded = m * shuntElement(1.0 / 50);
            const Complex expected = 1.0 / loaded.C;
            const Complex Z21 = transferImpedance(net, f, losses, 50);
            EXPECT_NEAR(abs(Z21 - expected) / abs(expected), 0, 1e-12) << f;
            const Abcd a = tankAbcd(net, f, losses);
            EXPECT_NEAR(abs(a.C - m.C) / abs(m.C), 0, 1e-12);
        }
    }
}

} // namespace
} // namespace vorb::rf
