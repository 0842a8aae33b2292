// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "calc/StoredFloat.h"

#include "calc/Expectations.h"
#include "support/ExpectFailure.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vorb {
namespace {

TEST(StoredFloat, IntermediatesKeepLongDoubleRangeAndPrecision) {
    // In float the product would already be infinite.
    EXPECT_EQ(store(Ext{1e30f} * 1e30f / 1e30f), 1e30f);
    // One rounding at the end: a * b needs 47 bits and is kept whole, so
    // dividing by a gives b back. Rounded to float after each step, a * b
    // becomes 1 and the quotient 1 - 2^-23.
    const float a = 1.0f + 0x1p-23f;
    const float b = 1.0f - 0x1p-24f;
    EXPECT_EQ(store(Ext{a} * b / a), b);
    volatile float stepwise = a * b;
    EXPECT_EQ(stepwise / a, 1.0f - 0x1p-23f);
    EXPECT_EQ(store(Ext{1.0f} / 3), 1.0f / 3.0f);
}

TEST(StoredFloat, UnderflowIsNotAFailure) {
    EXPECT_EQ(store(Ext{1e-30f} * 1e-30f), 0.0f);
    EXPECT_GT(store(Ext{1e-30f} * 1e-14f), 0.0f); // subnormal
}

TEST(StoredFloat, StoreRejectsWhatRoundsBeyondTheFloatRange) {
    // Up to just below the midpoint between FLT_MAX and 2^128 a value still
    // rounds to FLT_MAX; from the midpoint on it would round to infinity.
    const long double midpoint = 0x1p128L - 0x1p103L;
    EXPECT_EQ(store(Ext{std::nextafter(midpoint, 0.0L)}), FLT_MAX);
    EXPECT_EQ(store(Ext{-std::nextafter(midpoint, 0.0L)}), -FLT_MAX);
    vorb::test::expectFailure([&] { (void)store(Ext{midpoint}); }, kOverflow);
}

struct FaultCase {
    std::string name;
    std::function<float()> compute;
    const char* message;
};

class StoredFloatFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoredFloatFault, Throws) {
    try {
        const float result = GetParam().compute();
        FAIL() << "no failure, result " << result;
    } catch (const RuntimeFailure& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , StoredFloatFault,
    ::testing::Values(
        FaultCase{"Product", [] { return store(Ext{3e38f} * 2); }, kOverflow},
        FaultCase{"NegativeProduct", [] { return store(Ext{-3e38f} * 2); }, kOverflow},
        FaultCase{"Infinity", [] { return store(Ext{std::numeric_limits<float>::infinity()}); },
                  kOverflow},
        FaultCase{"NaN", [] { return store(Ext{std::numeric_limits<float>::quiet_NaN()}); },
                  kIllegalFunctionCall},
        FaultCase{"DivideByZero", [] { return store(Ext{1.0f} / 0.0f); }, kDivisionByZero},
        FaultCase{"DivideByMinusZero", [] { return store(1 / Ext{-0.0f}); }, kDivisionByZero},
        FaultCase{"ZeroByZero", [] { return store(Ext{0.0f} / 0.0f); }, kDivisionByZero},
        FaultCase{"DivisorCancelsToZero", [] { return store(Ext{1.0f} / (Ext{0.1f} - 0.1f)); },
                  kDivisionByZero},
        FaultCase{"SqrtOfNegative", [] { return store(sqrtChecked(Ext{-1e-30f})); },
                  kIllegalFunctionCall},
        FaultCase{"LnOfZero", [] { return store(lnChecked(Ext{0.0f})); }, kIllegalFunctionCall},
        FaultCase{"LnOfNegative", [] { return store(lnChecked(Ext{-2.0f})); },
                  kIllegalFunctionCall}),
    [](const auto& test) { return test.param.name; });

TEST(StoredFloat, CheckedFunctionsAtTheEdgeOfTheirDomain) {
    EXPECT_EQ(store(sqrtChecked(Ext{0.0f})), 0.0f);
    EXPECT_EQ(store(sqrtChecked(Ext{0x1p-20f})), 0x1p-10f);
    EXPECT_EQ(store(lnChecked(Ext{1.0f})), 0.0f);
    EXPECT_EQ(store(sq(-3.0f)), 9.0f);
}

} // namespace
} // namespace vorb
