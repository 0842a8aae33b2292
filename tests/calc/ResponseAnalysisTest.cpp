// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "calc/ResponseAnalysis.h"

#include "calc/Expectations.h"
#include "calc/SectionCalculation.h"
#include "support/ExpectFailure.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace vorb {
namespace {

using vorb::test::expectFailure;
using vorb::test::readsAs;

// A recalculation from the min-Q step on: design, then both halves.
struct Analysed {
    // The inputs as calculateSection hands them back, which can differ from those passed in: in
    // min-Q mode Q1 is replaced.
    Inputs inputs;
    SectionDesign design;
    ResponseTable table;
};

Analysed analysed(Inputs inputs, bool minQMode = false) {
    const SectionState s = calculateSection(inputs, minQMode);
    return {s.inputs, s.design, s.response};
}

// Rows fo/3, fo/2, fo, 2fo, 3fo, fx as the gains are written out.
struct NetworkRows {
    // Kept as text because readsAs takes its tolerance from the number of decimals: "-0.094"
    // allows 0.0005 either way, "120.0" allows 0.05.
    std::array<const char*, kResponseRows> G;
    const char* RL;
};

struct WorkedExample {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    Inputs inputs;
    NetworkRows lowpass;
    NetworkRows highpass;
};

class WorkedResponse : public ::testing::TestWithParam<WorkedExample> {};

void expectRows(const NetworkResponse& actual, const NetworkRows& expected) {
    // The expectations do not stop at the first bad row, so one run shows every row that differs.
    for (int row = 0; row < kResponseRows; ++row)
        EXPECT_TRUE(readsAs(actual.G[row], expected.G[row])) << "row " << row;
    EXPECT_TRUE(readsAs(actual.RL, expected.RL)) << "RL";
}

TEST_P(WorkedResponse, RowsReadAsWorkedOut) {
    // With the defaults fx is 200, twice fo, so the last row repeats the 2fo row: -10.000 in the
    // lowpass and -0.150 in the highpass.
    const Analysed a = analysed(GetParam().inputs);
    {
        SCOPED_TRACE("lowpass");
        expectRows(a.table.lowpass, GetParam().lowpass);
    }
    {
        SCOPED_TRACE("highpass");
        expectRows(a.table.highpass, GetParam().highpass);
    }
}

// "0.000" stands for a gain that is 0 up to rounding.
INSTANTIATE_TEST_SUITE_P(
    , WorkedResponse,
    ::testing::Values(
        WorkedExample{"Defaults",
                      DefaultInputs,
                      {{"-0.094", "-0.150", "0.000", "-10.000", "-21.614", "-10.000"}, "0.458"},
                      {{"-21.614", "-10.000", "0.000", "-0.150", "-0.094", "-0.150"}, "14.690"}},
        WorkedExample{"QuarterImpedance",
                      {14, 21, 50, 12.5f, 3},
                      {{"-2.191", "-2.189", "0.000", "-19.676", "-31.538", "-10.150"}, "0.441"},
                      {{"-31.538", "-19.676", "0.000", "-2.189", "-2.191", "-1.773"}, "4.747"}}),
    [](const auto& test) { return test.param.name; });

TEST(ResponseAnalysis, FrequenciesAreStoredQuotientsAndProducts) {
    const Analysed a = analysed(DefaultInputs);
    // The table stores floats, so the arrays can be compared exactly. 33.333332f is the same float
    // as 100.0f / 3.0f, and the last entry is fx itself.
    const std::array<float, kResponseRows> expected{33.333332f, 50, 100, 200, 300, 200};
    EXPECT_EQ(a.table.freq, expected);
    EXPECT_EQ(a.table.freq[0], 100.0f / 3.0f);
}

TEST(ResponseAnalysis, GainsAtFoAreZeroUpToRoundingWithTheirSigns) {
    const Analysed a = analysed(DefaultInputs);
    // The lowpass shunt resonance leaves a trace of rounding below 0; the
    // highpass cancellation is exact.
    EXPECT_NEAR(a.table.lowpass.G[2], -4e-12, 0.5e-12);
    EXPECT_EQ(a.table.highpass.G[2], 0.0f);
    // EXPECT_EQ also accepts -0, so the sign is checked on its own.
    EXPECT_FALSE(std::signbit(a.table.highpass.G[2]));
}

TEST(ResponseAnalysis, FxAtFoIsAnExactMatch) {
    const Analysed a = analysed({100, 100, 50, 50, 1});
    for (const NetworkResponse* n : {&a.table.lowpass, &a.table.highpass}) {
        // The fx row is computed from fx and the fo row from fo. With equal frequencies the two
        // must agree to the last bit.
        EXPECT_EQ(n->G[kFxRow], n->G[2]);
        EXPECT_LE(std::fabs(n->G[kFxRow]), 1e-11f);
        // A perfect match would have no finite return loss. reflectionMagnitude is bounded at
        // 10^-6, and -20 log10(10^-6) gives the 120 expected here.
        EXPECT_TRUE(readsAs(n->RL, "120.0"));
    }
}

TEST(ResponseAnalysis, FxAtFoRepeatsTheFoRowForUnequalTerminations) {
    const Analysed a = analysed({14, 14, 50, 12.5f, 3});
    for (const NetworkResponse* n : {&a.table.lowpass, &a.table.highpass}) {
        EXPECT_EQ(n->G[kFxRow], n->G[2]);
        // 60 corresponds to a reflection of 10^-3. The exact figure depends on rounding in the
        // component values, so only a lower bound is checked.
        EXPECT_GT(n->RL, 60); // matched, to the last bits of the stored values
    }
}

TEST(ResponseAnalysis, SectionAtTheMinimumQPassesEverything) {
    const Analysed a = analysed(DefaultInputs, true);
    // Confirms that the mode replaced the default Q1 of 1. The value is 2^-10 and exact as a
    // float, so equality is the right check.
    ASSERT_EQ(a.inputs.Q1, 0.0009765625f);
    for (int row = 0; row < kResponseRows; ++row) {
        // One written decimal allows 0.05 either way, as a Q1 this small need not give exactly 0.
        EXPECT_TRUE(readsAs(a.table.lowpass.G[row], "0.0")) << row;
        EXPECT_TRUE(readsAs(a.table.highpass.G[row], "0.0")) << row;
    }
}

TEST(ResponseAnalysis, EqualTerminationsMirrorTheNetworks) {
    for (Inputs in : {DefaultInputs, Inputs{7, 9, 75, 75, 2.5f}}) {
        const Analysed a = analysed(in);
        const auto& lp = a.table.lowpass.G;
        const auto& hp = a.table.highpass.G;
        // Rows 0 to 4 are fo/3, fo/2, fo, 2fo and 3fo, so the mirror of row i is row 4 - i. Row 2
        // is its own mirror, and the fx row has no partner.
        EXPECT_NEAR(hp[0], lp[4], 1e-4) << in.fo;
        EXPECT_NEAR(hp[1], lp[3], 1e-4) << in.fo;
        EXPECT_NEAR(hp[3], lp[1], 1e-4) << in.fo;
        EXPECT_NEAR(hp[4], lp[0], 1e-4) << in.fo;
        EXPECT_LT(lp[4], -1); // the harmonic is cut, so the mirror says something
    }
}

TEST(ResponseAnalysisFault, ZeroFxDividesInTheCapacitorReactance) {
    Inputs in{100, 0, 50, 50, 1};
    SectionDesign d;
    // The design succeeds with fx at 0. The division fails only when the analysis reaches the fx
    // row.
    designSection(in, d);
    const ResponseFrequencies freq = responseFrequencies(in);
    NetworkResponse lowpass;
    NetworkResponse highpass;
    expectFailure([&] { analyseNetwork(Network::lowpass, in, d, freq, lowpass); }, kDivisionByZero);
    // analyseNetwork fills its output in place with fx last, so after a failure the caller holds a
    // partly written result.
    EXPECT_NE(lowpass.G[4], 0); // the rows before fx were done
    expectFailure([&] { analyseNetwork(Network::highpass, in, d, freq, highpass); },
                  kDivisionByZero);
}

TEST(ResponseAnalysisFault, NegativeR2MakesTheGainLogarithmInvalid) {
    Inputs in{100, 200, 50, -50, 1};
    SectionDesign d;
    designSection(in, d);
    // R2 with C2 across it already has a negative resistance.
    const float xC2 = -capacitorReactance(100, d.lowpass.C2);
    // Checks the premise first, so that the failures below are tied to a negative resistance. The
    // reactance is negated above because a capacitor counts as negative.
    ASSERT_LT(parallelToSeries(in.R2, xC2).R, 0);
    const ResponseFrequencies freq = responseFrequencies(in);
    NetworkResponse out;
    expectFailure([&] { analyseNetwork(Network::lowpass, in, d, freq, out); },
                  kIllegalFunctionCall);
    expectFailure([&] { analyseNetwork(Network::highpass, in, d, freq, out); },
                  kIllegalFunctionCall);
}

// Zero component divides in the capacitor reactance.
TEST(ResponseAnalysisFault, ZeroComponentInCapacitorReactance) {
    // The reactance is 1/(2 pi f C), so a zero capacitance and a zero frequency each make the
    // divisor 0. The cast marks the result as unused on purpose.
    expectFailure([] { (void)capacitorReactance(100, 0); }, kDivisionByZero);
    expectFailure([] { (void)capacitorReactance(0, 31.831f); }, kDivisionByZero);
}

TEST(Conversions, ReactancesOfTheDefaultComponents) {
    // The figures fix the units: 1/(2 pi x 100 x 31.831e-6) is 50, so capacitance is in
    // microfarads, and 2 pi x 100 x 79.5775e-3 is 50, so inductance is in millihenries.
    EXPECT_NEAR(capacitorReactance(100, 31.8310146f), 50, 1e-5);
    EXPECT_NEAR(inductorReactance(100, 79.5775375f), 50, 1e-5);
    // Doubling the frequency halves the capacitor's reactance and doubles the inductor's.
    EXPECT_NEAR(capacitorReactance(200, 31.8310146f), 25, 1e-5);
    EXPECT_NEAR(inductorReactance(200, 79.5775375f), 100, 1e-4);
    // Zero frequency is valid for an inductor, where it is a factor and not a divisor.
    EXPECT_EQ(inductorReactance(0, 79.5775375f), 0);
}

struct ConversionCase {
    std::string name;
    // A function pointer lets one test body cover both directions of the conversion.
    Impedance (*convert)(float, float);
    float R, X;
    float expectedR, expectedX;
    // Relative, because the expected magnitudes run from 2e-16 to 2.5e10 and no single absolute
    // tolerance would suit them.
    double relativeTolerance;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesTheEquivalentForm) {
    const ConversionCase& c = GetParam();
    // From parallel to series, R becomes R X^2 / (R^2 + X^2): 50 with -50 gives 50 x 2500 / 5000 =
    // 25. With X at 0, 10^-6 takes its place and R becomes 50 x 10^-12 / 2500 = 2e-14.
    const Impedance z = c.convert(c.R, c.X);
    // The tolerance uses the absolute value because capacitive cases expect a negative X, and a
    // negative bound could never be met.
    EXPECT_NEAR(z.R, c.expectedR, std::fabs(c.expectedR) * c.relativeTolerance);
    EXPECT_NEAR(z.X, c.expectedX, std::fabs(c.expectedX) * c.relativeTolerance);
}

// Zeros are replaced by 10^-6; values near zero but not zero are taken as
// they are.
INSTANTIATE_TEST_SUITE_P(
    , Conversion,
    ::testing::Values(
        ConversionCase{"ParallelCapacitive", parallelToSeries, 50, -50, 25, -25, 1e-7},
        ConversionCase{"ParallelInductive", parallelToSeries, 50, 50, 25, 25, 1e-7},
        ConversionCase{"SeriesCapacitive", seriesToParallel, 25, -25, 50, -50, 1e-7},
        ConversionCase{"SeriesInductive", seriesToParallel, 25, 25, 50, 50, 1e-7},
        ConversionCase{"ParallelZeroXShorts", parallelToSeries, 50, 0, 2e-14f, 1e-6f, 1e-6},
        ConversionCase{"ParallelTinyXKept", parallelToSeries, 50, 1e-7f, 2e-16f, 1e-7f, 1e-6},
        ConversionCase{"ParallelZeroR", parallelToSeries, 0, 50, 1e-6f, 2e-14f, 1e-6},
        ConversionCase{"SeriesZeroR", seriesToParallel, 0, 50, 2.5e9f, 50, 1e-6},
        ConversionCase{"SeriesZeroXOpens", seriesToParallel, 50, 0, 50, 2.5e9f, 1e-6},
        ConversionCase{"SeriesTinyXKept", seriesToParallel, 50, -1e-7f, 50, -2.5e10f, 1e-6}),
    [](const auto& test) { return test.param.name; });

struct ReflectionCase {
    std::string name;
    float R, X;
    float expected;
};

class ReflectionMagnitude : public ::testing::TestWithParam<ReflectionCase> {};

TEST_P(ReflectionMagnitude, AgainstFiftyOhms) {
    const ReflectionCase& c = GetParam();
    // The magnitude is |Z - 50| / |Z + 50|. For 150 that is 100 / 200 = 0.5, and for 50 + j50 it
    // is 50 / 111.8 = 0.447.
    EXPECT_NEAR(reflectionMagnitude(50, c.R, c.X), c.expected, 1e-6);
}

// 150 and 50/3 lie a factor of three above and below the reference and must give the same
// magnitude. A short and a pure reactance absorb nothing and give 1.
INSTANTIATE_TEST_SUITE_P(, ReflectionMagnitude,
                         ::testing::Values(ReflectionCase{"Short", 0, 0, 1},
                                           ReflectionCase{"ThreeToOne", 150, 0, 0.5f},
                                           ReflectionCase{"OneToThree", 50.0f / 3, 0, 0.5f},
                                           ReflectionCase{"PureReactance", 0, 50, 1},
                                           ReflectionCase{"Complex", 50, 50, 0.4472136f}),
                         [](const auto& test) { return test.param.name; });

TEST(ReflectionMagnitudeGuard, ExactMatchIsBoundedAtOneMillionth) {
    // Exact equality, because the bound itself is returned. A magnitude of 0 would leave the
    // return loss with the logarithm of zero.
    EXPECT_EQ(reflectionMagnitude(50, 50, 0), 1e-6f);
    // A zero real part alone is replaced; the imaginary part is kept.
    EXPECT_NEAR(reflectionMagnitude(50, 0, 50), 1, 1e-6);
}

} // namespace
} // namespace vorb
