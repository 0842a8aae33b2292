// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/TankAnalysis.h"

#include "rf/PlateCurrent.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::rf {
namespace {

double w(double f) {
    return 2 * std::numbers::pi * f;
}

Abcd chainOf(const TankNetwork& net, double f, const Losses& losses) {
    Abcd m;
    for (const TankPart& p : net.parts) {
        const Complex Z = partImpedance(p.part, f, losses);
        m = m * (p.place == ArmPlace::series ? seriesElement(Z) : shuntElement(1.0 / Z));
    }
    return m;
}

// V2 per ampere into port 1 with ZL at port 2: I1 = C V2 + D V2 / ZL.
Complex z21(const TankNetwork& net, double f, const Losses& losses, Complex ZL) {
    const Abcd m = chainOf(net, f, losses);
    return 1.0 / (m.C + m.D / ZL);
}

// The pulse's n-th coefficient integrated here by the trapezoid rule.
double pulseHarmonic(int n, double conductionDeg) {
    const double phi = conductionDeg / 360 * std::numbers::pi;
    const int points = 100000;
    const double h = 2 * std::numbers::pi / points;
    double sum = 0;
    for (int k = 0; k < points; ++k) {
        const double x = -std::numbers::pi + k * h;
        if (std::fabs(x) < phi) sum += (std::cos(x) - std::cos(phi)) * std::cos(n * x);
    }
    return sum * h / std::numbers::pi / (1 - std::cos(phi));
}

const Losses kLossy{200, 1500, QLaw::constant, 0};

TEST(TankHarmonics, LevelsAreThePulsesThroughTheTransferImpedance) {
    const double f = 7.15e6, R2 = 50;
    const TankNetwork nets[] = {piNetwork(designPi(2500, R2, f, 12, QDefinition::total)),
                                piLNetwork(designPiL(2500, R2, 350, f, 12, QDefinition::r1))};
    for (const TankNetwork& net : nets) {
        for (const double theta : {220.0, 180.0, 120.0}) {
            const auto levels = harmonicLevels(net, f, R2, kLossy, theta, 43);
            ASSERT_EQ(levels.size(), 4u);
            const double I1 = pulseHarmonic(1, theta);
            const double fundamental = I1 * abs(z21(net, f, kLossy, R2));
            for (const HarmonicLevel& h : levels) {
                const double In = pulseHarmonic(h.n, theta);
                if (std::fabs(In) < 1e-6) continue; // a null of the pulse: no level to compare
                const double expected =
                    20 *
                    std::log10(std::fabs(In) * abs(z21(net, h.n * f, kLossy, R2)) / fundamental);
                EXPECT_NEAR(h.dBc, expected, 1e-3) << theta << " deg, n " << h.n;
                EXPECT_EQ(h.limit_dBc, -43);
                EXPECT_EQ(h.pass, h.dBc <= -43);
            }
        }
    }
    // The pi-L's extra pole: its 2nd harmonic lower than the pi's at the same Q.
    EXPECT_LT(harmonicLevels(nets[1], f, R2, Losses{}, 180, 43)[0].dBc,
              harmonicLevels(piNetwork(designPi(2500, R2, f, 12, QDefinition::r1)), f, R2, Losses{},
                             180, 43)[0]
                  .dBc);
}

TEST(TankHarmonics, ClassAHasNoneAndTheLimitFollowsTheFundamental) {
    const TankNetwork net = piNetwork(designPi(2000, 50, 7e6, 10, QDefinition::r1));
    for (const HarmonicLevel& h : harmonicLevels(net, 7e6, 50, Losses{}, 360, 43)) {
        EXPECT_LT(h.dBc, -200) << h.n;
        EXPECT_TRUE(h.pass);
    }
    EXPECT_EQ(defaultSpurLimitDb(29.7e6), 43);
    EXPECT_EQ(defaultSpurLimitDb(30e6), 60);
    EXPECT_EQ(defaultSpurLimitDb(50e6), 60);
}

TEST(TankPower, EfficiencyAndWhereTheLossGoes) {
    const double f = 3.75e6, R1 = 2500, R2 = 50, P = 1200;
    const TankNetwork net = piLNetwork(designPiL(R1, R2, 350, f, 12, QDefinition::total));
    Losses losses{250, 2000, QLaw::fixed, f};
    const TankPower power = tankPower(net, f, R2, losses, P);
    EXPECT_NEAR(power.load_W, P, 1e-9 * P);
    // Independently: load over input = |Z21|^2 / (R2 Re Zin) for a current drive.
    const Abcd m = chainOf(net, f, losses);
    const Complex Zin = (m.A * R2 + m.B) / (m.C * R2 + m.D);
    const double efficiency = norm(z21(net, f, losses, R2)) / (R2 * Zin.real());
    EXPECT_NEAR(power.efficiency, efficiency, 1e-12);
    EXPECT_GT(power.efficiency, 0.9);
    EXPECT_LT(power.efficiency, 1);
    EXPECT_NEAR(power.input_W, P / efficiency, 1e-9 * P);
    double sum = 0;
    for (const double W : power.part_W)
        sum += W;
    EXPECT_NEAR(sum, power.loss_W, 1e-9 * P);
    // Most of it in the coils: their Qu is eight times lower.
    EXPECT_GT(power.part_W[1] + power.part_W[3], power.part_W[0] + power.part_W[2]);
    EXPECT_DOUBLE_EQ(tankPower(net, f, R2, Losses{}, P).efficiency, 1);
}

TEST(TankStress, MatchedFiguresHaveClosedForms) {
    const double f = 14.175e6, R1 = 2500, R2 = 50, P = 1200, Vdc = 3000;
    const PiDesign p = designPi(R1, R2, f, 12, QDefinition::r1);
    const TankStress s = tankStress(piNetwork(p), f, R2, Losses{}, P, Vdc);
    ASSERT_EQ(s.parts.size(), 3u);
    EXPECT_NEAR(s.load_W, P, 1e-9 * P);
    const double V1peak = std::sqrt(2 * P * R1), V2peak = std::sqrt(2 * P * R2);
    EXPECT_NEAR(s.parts[0].Vpeak, V1peak, 1e-9 * V1peak);
    EXPECT_NEAR(s.parts[2].Vpeak, V2peak, 1e-9 * V2peak);
    EXPECT_NEAR(s.plateVpeak, V1peak, 1e-9 * V1peak);
    EXPECT_NEAR(s.blockingVpeak, Vdc + V1peak, 1e-9 * V1peak);
    // The coil carries the current of R2 and C2 together: sqrt(P/R2) sqrt(1 + Q2^2).
    const double Q2 = R2 * w(f) * p.C2;
    EXPECT_NEAR(s.parts[1].Irms, std::sqrt(P / R2 * (1 + Q2 * Q2)), 1e-9);
    // C1's current: V1 over its reactance, Q times the plate's RF current.
    EXPECT_NEAR(s.parts[0].Irms, std::sqrt(P / R1) * 12, 1e-9);
}

TEST(TankStress, WorstOverTheLoadsPhaseAtFixedPlateCurrent) {
    const double f = 7.15e6, R2 = 50, P = 1000, Vdc = 2500;
    const TankNetwork net = piNetwork(designPi(3000, R2, f, 12, QDefinition::total));
    const TankStress matched = tankStress(net, f, R2, kLossy, P, Vdc);
    const TankWorstStress flat = tankStressOverSwr(net, f, R2, kLossy, P, Vdc, 1, 8);
    for (std::size_t i = 0; i < net.parts.size(); ++i) {
        EXPECT_NEAR(flat.parts[i].Vpeak.value / matched.parts[i].Vpeak, 1, 1e-9);
        EXPECT_NEAR(flat.parts[i].Irms.value / matched.parts[i].Irms, 1, 1e-9);
    }
    const double swr = 2.5;
    const int phases = 72;
    const TankWorstStress worst = tankStressOverSwr(net, f, R2, kLossy, P, Vdc, swr, phases);
    // The same sweep here: the plate current for P into R2, then each
    // phase's load ZL on the circle |Gamma| = (S - 1)/(S + 1). C2 is across
    // the load; the coil carries C2's current and the load's.
    const double I1 = std::sqrt(P * R2) / abs(z21(net, f, kLossy, R2));
    const double rho = (swr - 1) / (swr + 1);
    const Complex YC2 = 1.0 / partImpedance(net.parts[2].part, f, kLossy);
    const Abcd m = chainOf(net, f, kLossy);
    WorstFigure V2, IL, plate;
    for (int k = 0; k < phases; ++k) {
        const double phase = 360.0 * k / phases;
        const Complex gamma{std::polar(rho, phase * std::numbers::pi / 180)};
        const Complex ZL = R2 * (1.0 + gamma) / (1.0 - gamma);
        const Complex V = z21(net, f, kLossy, ZL) * I1;
        const double figures[] = {std::sqrt(2) * abs(V), abs(V * (YC2 + 1.0 / ZL)),
                                  std::sqrt(2) * I1 * abs((m.A * ZL + m.B) / (m.C * ZL + m.D))};
        WorstFigure* most[] = {&V2, &IL, &plate};
        for (int j = 0; j < 3; ++j)
            if (figures[j] > most[j]->value) *most[j] = {figures[j], phase};
    }
    EXPECT_NEAR(worst.parts[2].Vpeak.value / V2.value, 1, 1e-9);
    EXPECT_EQ(worst.parts[2].Vpeak.phase_deg, V2.phase_deg);
    EXPECT_NEAR(worst.parts[1].Irms.value / IL.value, 1, 1e-9);
    EXPECT_EQ(worst.parts[1].Irms.phase_deg, IL.phase_deg);
    EXPECT_NEAR(worst.plateVpeak.value / plate.value, 1, 1e-9);
    EXPECT_NEAR(worst.blockingVpeak.value, Vdc + plate.value, 1e-9 * plate.value);
    for (std::size_t i = 0; i < net.parts.size(); ++i) {
        EXPECT_GT(worst.parts[i].Vpeak.value, matched.parts[i].Vpeak) << i;
        EXPECT_GT(worst.parts[i].Irms.value, matched.parts[i].Irms) << i;
    }
}

} // namespace
} // namespace vorb::rf
