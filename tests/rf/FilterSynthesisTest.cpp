// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/FilterSynthesis.h"

#include "rf/EllipticFunctions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace vorb::rf {
namespace {

// Holds the filter synthesis to results worked out without it: closed-form element values, the
// gain of the finished ladder, and known identities of the elliptic functions underneath. A spec
// built by req goes through synthesizeFilter, and the design that comes back is read either as
// element values scaled to 1 ohm and 1 rad/s or as gain from filterGainDb. Specs that cannot be
// built go through filterSpecProblem as well, whose message must name the reason. The tests share
// no state, so they may run in any order.
constexpr double kPi = std::numbers::pi;

// The element values over those of a 1-ohm, 1-rad/s ladder.
std::vector<double> normalised(const FilterDesign& d) {
    // fc is in hertz, so it becomes an angular frequency first. An inductor then scales to its
    // reactance at cutoff over R1, and a capacitor to its susceptance times R1: with R1 at 50
    // ohms, a value of 1 is 50 ohms of reactance for either kind.
    const double wc = 2 * kPi * d.req.fc;
    std::vector<double> g;
    // Values follow arm order. In an all-pole ladder each arm holds one element, so an index into
    // the result is also the arm's index.
    for (const FilterArm& arm : d.arms)
        for (const FilterElement& e : arm.elements)
            g.push_back(e.kind == ElementKind::L ? e.value * wc / d.req.R1
                                                 : e.value * wc * d.req.R1);
    return g;
}

// R1 and R2 keep FilterSpec's defaults, so a test that needs other terminations sets them
// afterwards. A ripple or stop left at 0 counts as not given: a butterworth spec with ripple, or a
// chebyshev one with a stopband figure, is refused.
FilterSpec req(FilterType type, FilterForm form, int order, double ripple = 0, double stop = 0) {
    FilterSpec s;
    s.type = type;
    s.form = form;
    s.order = order;
    s.fc = 7.3e6;
    s.rippleDb = ripple;
    s.stopDb = stop;
    return s;
}

// The classical closed forms for equal terminations, written out here
// independently of the synthesis from polynomials.
std::vector<double> butterworthG(int n) {
    std::vector<double> g;
    // For n = 3 the angles are 30, 90 and 150 degrees, which gives 1, 2, 1.
    for (int k = 1; k <= n; ++k)
        g.push_back(2 * std::sin((2 * k - 1) * kPi / (2 * n)));
    return g;
}

std::vector<double> chebyshevG(int n, double ripple) {
    // ln(10) / 40 turns the ripple in dB into the argument of the hyperbolic cotangent. For n = 3
    // and 0.5 dB, beta is about 3.548 and gamma about 0.6265.
    const double beta = std::log(1 / std::tanh(ripple * std::numbers::ln10 / 40));
    const double gamma = std::sinh(beta / (2 * n));
    std::vector<double> a, b, g;
    for (int k = 1; k <= n; ++k) {
        a.push_back(std::sin((2 * k - 1) * kPi / (2 * n)));
        b.push_back(gamma * gamma + std::pow(std::sin(k * kPi / n), 2));
    }
    g.push_back(2 * a[0] / gamma);
    // Each value needs the one before it, so the first is pushed ahead of the loop. For n = 3 and
    // 0.5 dB the run is 1.5963, 1.0967, 1.5963. The formula gives no load resistance; that equals
    // the source's for odd orders only.
    for (int k = 1; k < n; ++k)
        g.push_back(4 * a[k - 1] * a[k] / (b[k - 1] * g[k - 1]));
    return g;
}

TEST(FilterSynthesis, AllPoleLaddersHaveTheClassicalElementValuesInBothForms) {
    struct Case {
        FilterType type;
        int order;
        double ripple;
    };
    // The chebyshev orders are all odd, because an even one is refused between equal terminations.
    const Case cases[] = {{FilterType::butterworth, 2, 0},    {FilterType::butterworth, 5, 0},
                          {FilterType::butterworth, 10, 0},   {FilterType::butterworth, 11, 0},
                          {FilterType::chebyshev, 3, 0.5},    {FilterType::chebyshev, 5, 0.1},
                          {FilterType::chebyshev, 7, 0.0097}, {FilterType::chebyshev, 9, 1.0},
                          {FilterType::chebyshev, 11, 0.01}};
    for (const Case& c : cases) {
        const double ripple = c.ripple;
        const std::vector<double> expected = c.type == FilterType::butterworth
                                                 ? butterworthG(c.order)
                                                 : chebyshevG(c.order, c.ripple);
        // The two forms are duals: the same numbers serve both, with capacitors and inductors
        // changing places.
        for (FilterForm form : {FilterForm::pi, FilterForm::t}) {
            const FilterDesign d = synthesizeFilter(req(c.type, form, c.order, ripple));
            SCOPED_TRACE(std::string(filterTypeName(c.type)) + " " +
                         std::string(filterFormName(form)) + " n=" + std::to_string(c.order));
            // Must stop the test on failure, since the loop below indexes arms by k.
            ASSERT_EQ(d.arms.size(), static_cast<std::size_t>(c.order));
            const std::vector<double> g = normalised(d);
            for (std::size_t k = 0; k < g.size(); ++k) {
                EXPECT_NEAR(g[k], expected[k], 1e-9 * expected[k]);
                const bool firstShunt = form == FilterForm::pi;
                // At k = 0 a pi gives true == true, a shunt arm; a t gives true == false, a series
                // arm. The places then alternate.
                const bool shunt = (k % 2 == 0) == firstShunt;
                EXPECT_EQ(d.arms[k].place, shunt ? ArmPlace::shunt : ArmPlace::series);
                EXPECT_EQ(d.arms[k].elements[0].kind, shunt ? ElementKind::C : ElementKind::L);
            }
        }
    }
}

TEST(FilterSynthesis, ButterworthBetweenUnequalTerminations) {
    // Odd orders take either ratio in either form; the loss at DC is the
    // mismatch and the -3 dB point (from the DC level) stays at fc.
    struct Case {
        FilterForm form;
        int order;
        double R1, R2;
    };
    // Even orders fit only one direction per form: here the pi goes from the higher R1 to the
    // lower R2, and the t from lower to higher.
    const Case cases[] = {{FilterForm::pi, 3, 50, 200}, {FilterForm::pi, 5, 200, 50},
                          {FilterForm::t, 7, 50, 12.5}, {FilterForm::t, 3, 50, 75},
                          {FilterForm::pi, 4, 100, 50}, {FilterForm::t, 6, 50, 100}};
    for (const Case& c : cases) {
        FilterSpec s = req(FilterType::butterworth, c.form, c.order);
        s.R1 = c.R1;
        s.R2 = c.R2;
        const FilterDesign d = synthesizeFilter(s);
        // Between 50 and 200 ohms this is 10 log10(40000 / 62500), about -1.94 dB.
        const double dc = 10 * std::log10(4 * c.R1 * c.R2 / std::pow(c.R1 + c.R2, 2));
        // At 1e-4 of cutoff a butterworth response of order 3 departs from its DC level by about
        // 1e-24, far inside the tolerance.
        EXPECT_NEAR(filterGainDb(d, 1e-4 * s.fc), dc, 1e-9);
        EXPECT_NEAR(filterGainDb(d, s.fc), dc - 10 * std::log10(2), 1e-9);
        EXPECT_EQ(d.arms.front().place,
                  c.form == FilterForm::pi ? ArmPlace::shunt : ArmPlace::series);
    }
}

// Samples the passband evenly at 4001 points, with both DC and fc included, and returns the
// greatest loss in dB as a positive number.
double worstPassbandLoss(const FilterDesign& d) {
    double worst = 0;
    for (int i = 0; i <= 4000; ++i)
        worst = std::max(worst, -filterGainDb(d, d.req.fc * i / 4000.0));
    return worst;
}

TEST(FilterSynthesis, EllipticLaddersMeetTheirRippleStopbandAndTraps) {
    struct Case {
        FilterForm form;
        int order;
        double ripple, stop;
    };
    const Case cases[] = {{FilterForm::pi, 3, 0.1, 30},
                          {FilterForm::t, 5, 0.05, 60},
                          {FilterForm::pi, 7, 0.1, 60},
                          {FilterForm::t, 9, 0.01, 90},
                          {FilterForm::pi, 9, 0.5, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE("n=" + std::to_string(c.order));
        const FilterDesign d =
            synthesizeFilter(req(FilterType::elliptic, c.form, c.order, c.ripple, c.stop));
        // The last sample lies at fc, where the loss already equals the ripple, so this mainly
        // proves that no point inside the band exceeds it.
        EXPECT_NEAR(worstPassbandLoss(d), c.ripple, 1e-4 * c.ripple);
        EXPECT_NEAR(filterGainDb(d, d.req.fc), -c.ripple, 1e-9);
        // fs is not asked for: order, ripple and stopband loss together fix it, and the design
        // reports it.
        EXPECT_NEAR(filterGainDb(d, d.fs), -c.stop, 1e-6);
        // Searches two decades up from fs for the least loss. The minimum falls at fs or on a hump
        // between the zeros, where the loss comes back down to the stopband figure.
        double least = 1e9;
        for (int i = 0; i <= 20000; ++i)
            least = std::min(least, -filterGainDb(d, d.fs * std::pow(10.0, i / 10000.0)));
        EXPECT_GE(least, c.stop - 1e-6);
        // The traps alternate with single capacitors (pi) or inductors (t),
        // resonate at the reported zeros, and take them each once.
        ASSERT_EQ(d.transmissionZeros.size(), static_cast<std::size_t>(c.order / 2));
        std::vector<double> resonances;
        for (std::size_t k = 0; k < d.arms.size(); ++k) {
            const FilterArm& arm = d.arms[k];
            // Order 5 has arms 0 to 4 with traps at 1 and 3, which matches order / 2 in whole
            // numbers.
            const bool trap = k % 2 == 1;
            ASSERT_EQ(arm.elements.size(), trap ? 2u : 1u);
            // In a pi the traps are series arms and the single capacitors shunt; in a t the traps
            // are shunt and the single inductors series.
            const bool shunt = trap == (c.form == FilterForm::t);
            EXPECT_EQ(arm.place, shunt ? ArmPlace::shunt : ArmPlace::series);
            if (!trap) {
                EXPECT_EQ(arm.elements[0].kind,
                          c.form == FilterForm::pi ? ElementKind::C : ElementKind::L);
                continue;
            }
            EXPECT_EQ(arm.elements[0].kind, ElementKind::L);
            EXPECT_EQ(arm.elements[1].kind, ElementKind::C);
            resonances.push_back(
                1 / (2 * kPi * std::sqrt(arm.elements[0].value * arm.elements[1].value)));
            // Taken a billionth above resonance, because exactly on it an ideal trap's impedance
            // is infinite or zero.
            EXPECT_LT(filterGainDb(d, resonances.back() * (1 + 1e-9)), -150);
        }
        // Arm order need not be frequency order, so the resonances are sorted before they are
        // paired with the reported zeros.
        std::sort(resonances.begin(), resonances.end());
        for (std::size_t i = 0; i < resonances.size(); ++i) {
            EXPECT_NEAR(resonances[i], d.transmissionZeros[i], 1e-9 * resonances[i]);
            EXPECT_GT(resonances[i], d.fs * (1 - 1e-12));
        }
        // The selectivity function must give the same fs / fc without a ladder being built.
        EXPECT_NEAR(ellipticSelectivity(c.order, c.ripple, c.stop), d.fs / d.req.fc, 1e-12);
    }
}

TEST(FilterSynthesis, RefusesWhatCannotBeBuiltWithAReason) {
    struct Case {
        FilterSpec req;
        const char* reasonHas;
    };
    FilterSpec unequal = req(FilterType::chebyshev, FilterForm::pi, 5, 0.1);
    unequal.R2 = 75;
    // Order 4 is possible between unequal terminations, but stepping up to 100 ohms needs the
    // other form, and the message has to say so.
    FilterSpec evenButterworthPi = req(FilterType::butterworth, FilterForm::pi, 4);
    evenButterworthPi.R2 = 100;
    FilterSpec noCutoff = req(FilterType::butterworth, FilterForm::pi, 3);
    noCutoff.fc = 0;
    const Case cases[] = {
        {req(FilterType::chebyshev, FilterForm::pi, 4, 0.1), "|S21| < 1 at DC"},
        {req(FilterType::chebyshev, FilterForm::t, 13, 0.1), "3 to 11"},
        {req(FilterType::butterworth, FilterForm::pi, 1), "2 to 11"},
        {req(FilterType::butterworth, FilterForm::pi, 12), "2 to 11"},
        {req(FilterType::elliptic, FilterForm::pi, 6, 0.1, 40), "odd order from 3 to 9"},
        {req(FilterType::elliptic, FilterForm::pi, 11, 0.1, 40), "odd order from 3 to 9"},
        {req(FilterType::chebyshev, FilterForm::pi, 5, 0.1, 40), "elliptic response only"},
        {req(FilterType::butterworth, FilterForm::pi, 5, 0.1), "no ripple"},
        {req(FilterType::chebyshev, FilterForm::pi, 5, 0), "ripple"},
        {req(FilterType::elliptic, FilterForm::pi, 5, 0.5, 1), "stopband attenuation"},
        {unequal, "equal terminations"},
        {evenButterworthPi, "t form"},
        {noCutoff, "cutoff"},
    };
    // Both routes must agree: a spec with a reported problem also makes the synthesis throw.
    for (const Case& c : cases) {
        const auto problem = filterSpecProblem(c.req);
        ASSERT_TRUE(problem.has_value()) << c.reasonHas;
        EXPECT_NE(problem->find(c.reasonHas), std::string::npos) << *problem;
        EXPECT_THROW((void)synthesizeFilter(c.req), std::invalid_argument);
    }
}

TEST(FilterSynthesis, RippleAndSwrConvertBothWays) {
    // SWR 2: |Gamma| = 1/3, so 1 - |Gamma|^2 = 8/9.
    EXPECT_NEAR(rippleFromSwr(2), -10 * std::log10(8.0 / 9.0), 1e-12);
    EXPECT_NEAR(swrFromRipple(-10 * std::log10(8.0 / 9.0)), 2, 1e-12);
    // Near SWR 1 the ripple is tiny: 1.001 gives |Gamma|^2 of about 2.5e-7 and a ripple near
    // 1.1e-6 dB, which must still convert back.
    for (double swr : {1.001, 1.099, 1.5, 3.0})
        EXPECT_NEAR(swrFromRipple(rippleFromSwr(swr)), swr, 1e-9);
    EXPECT_NEAR(rippleFromSwr(1.099), 0.00967, 5e-5);
}

// An unknown name gives nullopt rather than an exception, and "tee" is not taken for "T".
TEST(FilterSynthesis, NamesParseWhateverTheirCase) {
    EXPECT_EQ(parseFilterType("Elliptic"), FilterType::elliptic);
    EXPECT_EQ(parseFilterType("CHEBYSHEV"), FilterType::chebyshev);
    EXPECT_EQ(parseFilterType("bessel"), std::nullopt);
    EXPECT_EQ(parseFilterForm("T"), FilterForm::t);
    EXPECT_EQ(parseFilterForm("pi"), FilterForm::pi);
    EXPECT_EQ(parseFilterForm("tee"), std::nullopt);
}

TEST(EllipticFunctions, KnownValues) {
    // This modulus is its own complement, as r^2 = 1/2, so r is passed below as both k and k'.
    const long double r = 1 / std::sqrt(2.0L);
    // K(1/sqrt 2) = Gamma(1/4)^2 / (4 sqrt pi); its nome is exp(-pi).
    EXPECT_NEAR(static_cast<double>(completeEllipticK(r)), 1.8540746773013719, 1e-15);
    EXPECT_NEAR(static_cast<double>(nome(r, r)), std::exp(-kPi), 1e-16);
    const Modulus m = modulusFromNome(std::exp(-std::numbers::pi_v<long double>));
    EXPECT_NEAR(static_cast<double>(m.k), static_cast<double>(r), 1e-16);
    EXPECT_NEAR(static_cast<double>(m.kPrime), static_cast<double>(r), 1e-16);
    // sn(K/2) = 1 / sqrt(1 + k'), sn(K) = 1, sn(0) = 0, for two moduli.
    for (long double q : {std::exp(-std::numbers::pi_v<long double>), 0.01L}) {
        const Modulus mod = modulusFromNome(q);
        // The first argument is a fraction of the quarter period K, so 0.5 means K/2. For the
        // first nome k' is 0.7071 and the result about 0.7654.
        EXPECT_NEAR(static_cast<double>(snOfQuarterPeriodFraction(0.5L, q)),
                    static_cast<double>(1 / std::sqrt(1 + mod.kPrime)), 1e-15);
        EXPECT_NEAR(static_cast<double>(snOfQuarterPeriodFraction(1, q)), 1, 1e-15);
        EXPECT_NEAR(static_cast<double>(snOfQuarterPeriodFraction(0, q)), 0, 1e-18);
    }
    // The degree equation: the nomes of k and k1 are related by q1 = q^n.
    const Modulus k = selectivityModulus(5, 1e-3L);
    const long double k1Prime = std::sqrt(1 - 1e-6L);
    // Compared as a ratio because the nome of 1e-3 is only about 6e-8, where an absolute tolerance
    // of 1e-12 would be loose.
    EXPECT_NEAR(static_cast<double>(std::pow(nome(k.k, k.kPrime), 5.0L) / nome(1e-3L, k1Prime)), 1,
                1e-12);
}

} // namespace
} // namespace vorb::rf
