// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The portable elementary functions against the C library's long double ones
// (64-bit significands on x86-64, so a reference some 2^-11 ulp of a double
// from the exact value): the largest error in units of the double's last
// place over many arguments from each range, and the special values the C
// standard fixes.
#include "base/PortableMath.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vorb {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |got - exact| over the spacing of doubles at exact (the subnormal spacing
// at the bottom).
double ulpsOff(double got, long double exact) {
    if (std::isinf(exact) || std::isinf(got)) return got == exact ? 0 : kInf;
    const long double magnitude = std::fabs(exact);
    int e = 0;
    std::frexp(static_cast<double>(magnitude), &e);
    const long double ulp = std::ldexp(1.0L, std::max(e - 53, -1074));
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

// A subnormal result is rounded twice, to 53 bits and then to its own fewer.
constexpr double kSubnormalUlps = 1.0;

// Arguments spread evenly in log scale between lo and hi (both > 0), with
// the sign chosen at random when signed.
struct Range {
    double lo, hi;
    bool signedValues = false;
};

std::vector<double> arguments(const Range& r, std::mt19937_64& rng, int count) {
    std::uniform_real_distribution<double> u(std::log(r.lo), std::log(r.hi));
    std::vector<double> xs;
    for (int i = 0; i < count; ++i) {
        double x = std::exp(u(rng));
        if (r.signedValues && (rng() & 1)) x = -x;
        xs.push_back(x);
    }
    return xs;
}

struct OneArgument {
    const char* name;
    std::function<double(double)> portable;
    std::function<long double(long double)> exact;
    Range range;
    double maxUlps;
};

TEST(PortableMath, OneArgumentFunctionsWithinAnUlpOverTheirRanges) {
    using namespace std;
    const OneArgument table[] = {
        {"log", portable::log, [](long double x) { return logl(x); }, {1e-300, 1e300}, 0.6},
        {"log near 1", portable::log, [](long double x) { return logl(x); }, {0.7, 1.4}, 0.6},
        {"log subnormal",
         portable::log,
         [](long double x) { return logl(x); },
         {4.9e-324, 2.2e-308},
         0.6},
        {"log10", portable::log10, [](long double x) { return log10l(x); }, {1e-300, 1e300}, 0.6},
        {"log10 near 1", portable::log10, [](long double x) { return log10l(x); }, {0.9, 1.1}, 0.6},
        {"log1p", portable::log1p, [](long double x) { return log1pl(x); }, {1e-20, 1e20}, 0.6},
        {"log1p of a negative",
         [](double x) { return portable::log1p(-x); },
         [](long double x) { return log1pl(-x); },
         {1e-20, 0.999999},
         0.6},
        {"exp", portable::exp, [](long double x) { return expl(x); }, {1e-20, 709.0, true}, 0.6},
        {"exp to subnormal",
         [](double x) { return portable::exp(-x); },
         [](long double x) { return expl(-x); },
         {708.5, 745.0},
         kSubnormalUlps},
        {"sin", portable::sin, [](long double x) { return sinl(x); }, {1e-10, 1e5, true}, 0.8},
        {"sin of an angle",
         portable::sin,
         [](long double x) { return sinl(x); },
         {1e-3, 7.0, true},
         0.8},
        {"cos", portable::cos, [](long double x) { return cosl(x); }, {1e-10, 1e5, true}, 0.8},
        {"cos of an angle",
         portable::cos,
         [](long double x) { return cosl(x); },
         {1e-3, 7.0, true},
         0.8},
    };
    std::mt19937_64 rng(27);
    for (const OneArgument& f : table) {
        double worst = 0, worstAt = 0;
        for (double x : arguments(f.range, rng, 200000)) {
            const double e = ulpsOff(f.portable(x), f.exact(x));
            if (!(e <= worst)) worst = e, worstAt = x;
        }
        EXPECT_LE(worst, f.maxUlps) << f.name << " at " << std::hexfloat << worstAt;
        RecordProperty(f.name, std::to_string(worst));
    }
}

// The logarithm picks its reduction's constants by the leading bits of x's
// significand, in cells of 2^-7 (2^-8 below 1) from 0x1.6ap-1 to 0x1.6ap0,
// an octave apart in x. Each cell's first and last doubles, and their
// neighbours across the edge, at several octaves, subnormal ones among them:
// a cell taken for its neighbour leaves a remainder beyond what the series
// covers, and shows at the edges first.
TEST(PortableMath, LogarithmsAtTheEdgesOfTheirReductionsCells) {
    std::vector<double> xs;
    for (int cell = 0; cell <= 128; ++cell) {
        const double edge =
            std::bit_cast<double>(0x3fe6a00000000000ull + (std::uint64_t(cell) << 45));
        for (double x : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 2.0)})
            for (int octave : {-1070, -1030, -60, -1, 0, 1, 3, 40, 1000})
                xs.push_back(std::ldexp(x, octave));
    }
    struct Function {
        const char* name;
        double (*portable)(double);
        long double (*exact)(long double);
    };
    const Function table[] = {{"log", portable::log, [](long double x) { return logl(x); }},
                              {"log10", portable::log10, [](long double x) { return log10l(x); }}};
    for (const Function& f : table) {
        double worst = 0, worstAt = 0;
        for (double x : xs) {
            const double e = ulpsOff(f.portable(x), f.exact(x));
            if (!(e <= worst)) worst = e, worstAt = x;
        }
        EXPECT_LE(worst, 0.52) << f.name << " at " << std::hexfloat << worstAt;
    }
}

struct TwoArguments {
    const char* name;
    std::function<double(double, double)> portable;
    std::function<long double(long double, long double)> exact;
    Range x, y;
    double maxUlps;
};

TEST(PortableMath, TwoArgumentFunctionsWithinAnUlpOverTheirRanges) {
    using namespace std;
    const TwoArguments table[] = {
        {"pow",
         portable::pow,
         [](long double x, long double y) { return powl(x, y); },
         {1e-3, 1e3},
         {1e-3, 100, true},
         0.6},
        {"pow of a ratio near 1",
         portable::pow,
         [](long double x, long double y) { return powl(x, y); },
         {0.5, 2.0},
         {1e-6, 1.0},
         0.6},
        {"pow of ten",
         portable::pow,
         [](long double x, long double y) { return powl(x, y); },
         {10.0, 10.0},
         {1e-4, 300, true},
         0.6},
        {"atan2",
         portable::atan2,
         [](long double y, long double x) { return atan2l(y, x); },
         {1e-300, 1e300, true},
         {1e-300, 1e300, true},
         0.6},
        {"atan2 of like sizes",
         portable::atan2,
         [](long double y, long double x) { return atan2l(y, x); },
         {0.5, 2, true},
         {0.5, 2, true},
         0.6},
        {"hypot",
         portable::hypot,
         [](long double x, long double y) { return hypotl(x, y); },
         {1e-300, 1e300, true},
         {1e-300, 1e300, true},
         0.6},
        {"hypot of like sizes",
         portable::hypot,
         [](long double x, long double y) { return hypotl(x, y); },
         {0.5, 2, true},
         {0.5, 2, true},
         0.6},
        {"hypot subnormal",
         portable::hypot,
         [](long double x, long double y) { return hypotl(x, y); },
         {4.9e-324, 1e-300},
         {4.9e-324, 1e-300},
         kSubnormalUlps},
    };
    std::mt19937_64 rng(28);
    for (const TwoArguments& f : table) {
        const std::vector<double> xs = arguments(f.x, rng, 200000);
        const std::vector<double> ys = arguments(f.y, rng, 200000);
        double worst = 0, worstX = 0, worstY = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double e = ulpsOff(f.portable(xs[i], ys[i]), f.exact(xs[i], ys[i]));
            if (!(e <= worst)) worst = e, worstX = xs[i], worstY = ys[i];
        }
        EXPECT_LE(worst, f.maxUlps)
            << f.name << " at " << std::hexfloat << worstX << ", " << worstY;
        RecordProperty(f.name, std::to_string(worst));
    }
}

// What the program's figures lean on: a decibel of an exact power of ten is
// a whole number, and ten to a whole power is the literal.
TEST(PortableMath, PowersOfTenAreExact) {
    for (int n = -307; n <= 308; ++n) {
        const double p = std::stod("1e" + std::to_string(n));
        EXPECT_EQ(portable::log10(p), n) << n;
        EXPECT_EQ(portable::pow(10.0, n), p) << n;
    }
    EXPECT_EQ(-20.0 * portable::log10(1e-6), 120.0);
}

// The special values, as the C standard's annex on IEEE arithmetic has them.
TEST(PortableMath, SpecialValues) {
    struct Case {
        const char* what;
        double got, expected;
    };
    const Case cases[] = {
        {"log 0", portable::log(0.0), -kInf},
        {"log -0", portable::log(-0.0), -kInf},
        {"log 1", portable::log(1.0), 0.0},
        {"log inf", portable::log(kInf), kInf},
        {"log -1", portable::log(-1.0), kNaN},
        {"log nan", portable::log(kNaN), kNaN},
        {"log10 0", portable::log10(0.0), -kInf},
        {"log10 -2", portable::log10(-2.0), kNaN},
        {"log10 inf", portable::log10(kInf), kInf},
        {"log1p -1", portable::log1p(-1.0), -kInf},
        {"log1p -2", portable::log1p(-2.0), kNaN},
        {"log1p -0", portable::log1p(-0.0), -0.0},
        {"log1p inf", portable::log1p(kInf), kInf},
        {"exp 0", portable::exp(0.0), 1.0},
        {"exp -inf", portable::exp(-kInf), 0.0},
        {"exp inf", portable::exp(kInf), kInf},
        {"exp 710", portable::exp(710.0), kInf},
        {"exp -746", portable::exp(-746.0), 0.0},
        {"exp nan", portable::exp(kNaN), kNaN},
        {"pow x^0", portable::pow(kNaN, 0.0), 1.0},
        {"pow 1^y", portable::pow(1.0, kNaN), 1.0},
        {"pow 0^-1", portable::pow(0.0, -1.0), kInf},
        {"pow -0^-1", portable::pow(-0.0, -1.0), -kInf},
        {"pow -0^3", portable::pow(-0.0, 3.0), -0.0},
        {"pow 0^2", portable::pow(0.0, 2.0), 0.0},
        {"pow -2^3", portable::pow(-2.0, 3.0), -8.0},
        {"pow -2^2", portable::pow(-2.0, 2.0), 4.0},
        {"pow -2^0.5", portable::pow(-2.0, 0.5), kNaN},
        {"pow 2^inf", portable::pow(2.0, kInf), kInf},
        {"pow 0.5^inf", portable::pow(0.5, kInf), 0.0},
        {"pow -1^inf", portable::pow(-1.0, kInf), 1.0},
        {"pow inf^-1", portable::pow(kInf, -1.0), 0.0},
        {"pow -inf^3", portable::pow(-kInf, 3.0), -kInf},
        {"pow 10^400", portable::pow(10.0, 400.0), kInf},
        {"pow 10^-400", portable::pow(10.0, -400.0), 0.0},
        {"pow 2^0.5", portable::pow(2.0, 0.5), std::sqrt(2.0)},
        {"sin -0", portable::sin(-0.0), -0.0},
        {"sin inf", portable::sin(kInf), kNaN},
        {"cos 0", portable::cos(0.0), 1.0},
        {"cos nan", portable::cos(kNaN), kNaN},
        {"atan2 0,0", portable::atan2(0.0, 0.0), 0.0},
        {"atan2 -0,0", portable::atan2(-0.0, 0.0), -0.0},
        {"atan2 0,-0", portable::atan2(0.0, -0.0), M_PI},
        {"atan2 -0,-1", portable::atan2(-0.0, -1.0), -M_PI},
        {"atan2 1,0", portable::atan2(1.0, 0.0), M_PI_2},
        {"atan2 -1,-0", portable::atan2(-1.0, -0.0), -M_PI_2},
        {"atan2 1,-1", portable::atan2(1.0, -1.0), 3 * M_PI_4},
        {"atan2 1,inf", portable::atan2(1.0, kInf), 0.0},
        {"atan2 1,-inf", portable::atan2(1.0, -kInf), M_PI},
        {"atan2 inf,inf", portable::atan2(kInf, kInf), M_PI_4},
        {"atan2 -inf,-inf", portable::atan2(-kInf, -kInf), -3 * M_PI_4},
        {"atan2 inf,1", portable::atan2(kInf, 1.0), M_PI_2},
        {"atan2 nan,1", portable::atan2(kNaN, 1.0), kNaN},
        {"hypot inf,nan", portable::hypot(kInf, kNaN), kInf},
        {"hypot nan,1", portable::hypot(kNaN, 1.0), kNaN},
        {"hypot -3,4", portable::hypot(-3.0, 4.0), 5.0},
        {"hypot 0,-0", portable::hypot(0.0, -0.0), 0.0},
        {"hypot max,max", portable::hypot(DBL_MAX, DBL_MAX), kInf},
        {"hypot 3e-320,4e-320", portable::hypot(3e-320, 4e-320), 5e-320},
    };
    for (const Case& c : cases) {
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.what << ": " << c.got;
        } else {
            EXPECT_EQ(c.got, c.expected) << c.what;
            EXPECT_EQ(std::signbit(c.got), std::signbit(c.expected)) << c.what;
        }
    }
}

} // namespace
} // namespace vorb

namespace vorb {
namespace {

// A sweep's log-spaced grid takes the ratio's logarithm once; each point
// must still be pow's, bit for bit, including the bases pow treats apart.
TEST(PortableMath, PowersOfAFixedBaseArePows) {
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> t(-2, 2);
    for (double base : {1.0, 10.0, 100.0, 1.0 + 1e-9, 3.7e5, 0.01, 1e-300}) {
        const portable::PowersOf powers(base);
        for (int i = 0; i < 20000; ++i) {
            const double y = i < 10 ? i - 5.0 : t(rng);
            ASSERT_EQ(powers(y), portable::pow(base, y)) << base << "^" << y;
        }
        EXPECT_EQ(powers(kInf), portable::pow(base, kInf)) << base;
    }
}

} // namespace
} // namespace vorb
