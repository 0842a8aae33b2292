// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The engine's complex numbers against the standard library's (the native
// build's, whose quotient is libgcc's and whose magnitude is hypot's) and
// against long double, over random operands of every scale the engine meets
// and far beyond, and the infinities and NaNs the IEEE annex fixes.
#include "rf/Complex.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace vorb::rf {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Relative distance of a from b, measured by b's magnitude.
double relative(std::complex<long double> a, std::complex<long double> b) {
    return static_cast<double>(std::abs(a - b) / std::abs(b));
}

std::complex<long double> wide(Complex z) {
    return {z.real(), z.imag()};
}

TEST(Complex, ArithmeticAgreesWithLongDoubleOverEveryScale) {
    struct Case {
        const char* what;
        double lowExponent, highExponent; // of each part's magnitude, base 10
        double quotientTolerance;
    };
    // Smith's method keeps a few ulps even where the divisor's parts are
    // far apart in size or near the ends of the range, where the squares
    // of the plain formula would overflow or vanish.
    const Case cases[] = {
        {"impedances", -3, 6, 4e-16},
        {"parts of very different sizes", -150, 150, 4e-16},
        {"near the top of the range", 290, 307, 4e-16},
        {"near the bottom of the range", -300, -290, 4e-16},
    };
    std::mt19937_64 rng(27);
    for (const Case& c : cases) {
        std::uniform_real_distribution<double> exponent(c.lowExponent, c.highExponent);
        auto part = [&] { return (rng() & 1 ? -1 : 1) * std::pow(10.0, exponent(rng)); };
        double worstQuotient = 0, worstProduct = 0, worstAbs = 0, worstArg = 0;
        for (int i = 0; i < 100000; ++i) {
            const Complex a{part(), part()}, b{part(), part()};
            const std::complex<long double> exactQuotient = wide(a) / wide(b);
            worstQuotient = std::max(worstQuotient, relative(wide(a / b), exactQuotient));
            if (c.lowExponent > -150 && c.highExponent < 150) { // the product in range
                worstProduct = std::max(worstProduct, relative(wide(a * b), wide(a) * wide(b)));
            }
            worstAbs = std::max(worstAbs,
                                static_cast<double>(std::fabs(abs(a) / std::abs(wide(a)) - 1.0L)));
            worstArg = std::max(worstArg,
                                static_cast<double>(std::fabs(arg(a) / std::arg(wide(a)) - 1.0L)));
        }
        EXPECT_LE(worstQuotient, c.quotientTolerance) << c.what;
        EXPECT_LE(worstProduct, 3e-16) << c.what;
        EXPECT_LE(worstAbs, 1.2e-16) << c.what;
        EXPECT_LE(worstArg, 1.2e-16) << c.what;
    }
}

// Where the operands are the engine's own (finite, in the range of
// impedances), the quotient is the native standard library's to within a
// rounding or two, and the magnitude and angle within an ulp.
TEST(Complex, CloseToTheStandardLibrarysComplex) {
    std::mt19937_64 rng(28);
    std::uniform_real_distribution<double> exponent(-4, 7);
    auto part = [&] { return (rng() & 1 ? -1 : 1) * std::pow(10.0, exponent(rng)); };
    for (int i = 0; i < 100000; ++i) {
        const Complex a{part(), part()}, b{part(), part()};
        const std::complex<double> sa(a), sb(b);
        const std::complex<double> q = sa / sb;
        EXPECT_LE(std::abs(std::complex<double>(a / b) - q), 5e-16 * std::abs(q)) << a << b;
        EXPECT_EQ(std::complex<double>(a * b), sa * sb) << a << b;
        EXPECT_NEAR(abs(a), std::abs(sa), 2.3e-16 * std::abs(sa)) << a;
        EXPECT_NEAR(arg(a), std::arg(sa), 4.5e-16) << a;
        EXPECT_EQ(norm(a), a.real() * a.real() + a.imag() * a.imag());
    }
}

TEST(Complex, ClosedForms) {
    EXPECT_EQ(Complex(3, 4) / Complex(1, 2), Complex(2.2, -0.4));
    EXPECT_EQ(1.0 / Complex(0, 2), Complex(0, -0.5));
    EXPECT_EQ(Complex(1, 2) * Complex(3, 4), Complex(-5, 10));
    EXPECT_EQ(abs(Complex(-3, 4)), 5.0);
    EXPECT_EQ(arg(Complex(-1, 0)), std::numbers::pi);
    EXPECT_EQ(arg(Complex(0, -2)), -std::numbers::pi / 2);
    EXPECT_EQ(polar(2.0, 0.0), Complex(2, 0));
    const Complex p = polar(2.0, std::numbers::pi / 3);
    EXPECT_NEAR(p.real(), 1.0, 4e-16);
    EXPECT_NEAR(p.imag(), std::sqrt(3.0), 4e-16);
    EXPECT_EQ(conj(Complex(1, -2)), Complex(1, 2));
}

// The annex's recovery: an infinite operand gives an infinite (or zero)
// result, not two NaNs.
TEST(Complex, InfinitiesSurviveProductsAndQuotients) {
    struct Case {
        const char* what;
        Complex got;
        bool infinite, zero;
    };
    const Case cases[] = {
        {"inf times finite", Complex(kInf, kNaN) * Complex(1, 1), true, false},
        {"finite times inf", Complex(2, 0) * Complex(kNaN, kInf), true, false},
        {"finite over zero", Complex(1, 1) / Complex(0, 0), true, false},
        {"inf over finite", Complex(kInf, 0) / Complex(1, 1), true, false},
        {"finite over inf", Complex(1, 1) / Complex(kInf, kNaN), false, true},
    };
    for (const Case& c : cases) {
        if (c.infinite) {
            EXPECT_TRUE(std::isinf(c.got.real()) || std::isinf(c.got.imag())) << c.what << c.got;
        }
        if (c.zero) {
            EXPECT_TRUE(c.got.real() == 0 && c.got.imag() == 0) << c.what << c.got;
        }
    }
    const Complex nan = Complex(kNaN, 0) / Complex(1, 1);
    EXPECT_TRUE(std::isnan(nan.real()));
}

} // namespace
} // namespace vorb::rf
