// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/PlateCurrent.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::rf {
namespace {

// Checks the plate-current model: the constants tied to each amplifier class, and the Fourier
// coefficients of a cosine pulse that is cut off outside its conduction angle. The coefficients
// are judged in two independent ways, by a numerical integration done here over a range of angles
// and by closed forms at 360 and 180 degrees. Class names must match exactly, so lower case finds
// nothing.
TEST(PlateCurrent, LoadResistanceByClass) {
    const struct {
        const char* name;
        double K, conduction;
    } classes[] = {{"A", 1.3, 360}, {"AB", 1.5, 220}, {"B", 1.57, 180}, {"C", 2.0, 120}};
    for (const auto& c : classes) {
        const auto found = amplifierClassNamed(c.name);
        ASSERT_TRUE(found) << c.name;
        EXPECT_STREQ(amplifierClassName(*found), c.name);
        EXPECT_DOUBLE_EQ(plateLoadResistance(3000, 0.8, *found), 3000 / (c.K * 0.8));
        EXPECT_DOUBLE_EQ(conductionAngleDeg(*found), c.conduction);
    }
    EXPECT_NEAR(plateLoadResistance(3000, 0.8, AmplifierClass::AB), 2500, 1e-9);
    EXPECT_FALSE(amplifierClassNamed("D"));
    EXPECT_FALSE(amplifierClassNamed("ab"));
}

// The pulse sampled and integrated by the trapezoid rule over one period:
// In = (1/pi) integral i cos(n x) dx for n >= 1, the mean for n = 0.
double numericalCoefficient(int n, double conductionDeg) {
    // Half the conduction angle in radians: 180 degrees gives pi/2, and current flows while |x| <
    // phi.
    const double phi = conductionDeg / 360 * std::numbers::pi;
    const int points = 200000;
    const double h = 2 * std::numbers::pi / points;
    double sum = 0;
    for (int k = 0; k < points; ++k) { // periodic: the trapezoid's ends fold together
        const double x = -std::numbers::pi + k * h;
        // Scaled to a peak of 1 at x = 0. At 360 degrees it becomes (1 + cos x) / 2, hence a mean
        // and a fundamental of 0.5 each.
        const double i =
            std::fabs(x) < phi ? (std::cos(x) - std::cos(phi)) / (1 - std::cos(phi)) : 0.0;
        sum += i * std::cos(n * x);
    }
    // The extra 2 turns the 1/pi of the harmonics into the 1/(2 pi) of a mean.
    return sum * h / std::numbers::pi / (n == 0 ? 2 : 1);
}

TEST(PlateCurrent, CoefficientsAreThePulsesFourierSeries) {
    for (const double theta : {360.0, 300.0, 220.0, 180.0, 150.0, 120.0, 60.0}) {
        const auto I = pulseCoefficients(theta);
        for (int n = 0; n <= kHighestHarmonic; ++n)
            EXPECT_NEAR(I[n], numericalCoefficient(n, theta), 1e-7) << theta << " deg, n " << n;
    }
}

TEST(PlateCurrent, ClassAHasNoHarmonicsAndClassBItsHalfWave) {
    const auto A = pulseCoefficients(360);
    EXPECT_NEAR(A[0], 0.5, 1e-15);
    EXPECT_NEAR(A[1], 0.5, 1e-15);
    for (int n = 2; n <= kHighestHarmonic; ++n)
        EXPECT_NEAR(A[n], 0, 1e-15) << n;
    // A half-wave rectified cosine: 1/pi, 1/2, 2/(3 pi), 0, -2/(15 pi), 0.
    const auto B = pulseCoefficients(180);
    const double expected[] = {1 / std::numbers::pi,         0.5, 2 / (3 * std::numbers::pi), 0,
                               -2 / (15 * std::numbers::pi), 0};
    for (int n = 0; n <= kHighestHarmonic; ++n)
        EXPECT_NEAR(B[n], expected[n], 1e-15) << n;
    // At 0 degrees the pulse has no width and its scale 1 - cos(phi) is zero; above 360 it would
    // outlast the period.
    EXPECT_THROW(pulseCoefficient(2, 0), std::invalid_argument);
    EXPECT_THROW(pulseCoefficient(2, 361), std::invalid_argument);
}

} // namespace
} // namespace vorb::rf
