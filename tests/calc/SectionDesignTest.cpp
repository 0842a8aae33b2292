// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "calc/SectionDesign.h"

#include "calc/Expectations.h"
#include "calc/SectionCalculation.h"
#include "support/ExpectFailure.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb {
namespace {

using vorb::test::expectFailure;
using vorb::test::readsAs;

// A pass as a recalculation with the termination test runs it.
SectionState designWithMinimumQ(Inputs inputs, bool minQMode = false) {
    // The inputs are taken by value, so a Q1 that the minimum Q test changes shows in the returned
    // state's inputs and not in the caller's.
    return calculateSection(inputs, minQMode);
}

// One result with the decimal text it should read as; the name only labels a failed check.
struct Printed {
    const char* name;
    float value;
    const char* printed;
};

void expectReadAs(const std::vector<Printed>& values) {
    for (const auto& v : values)
        EXPECT_TRUE(readsAs(v.value, v.printed)) << v.name;
}

TEST(SectionDesign, DefaultInputsGiveTheSymmetricSection) {
    const SectionState p = designWithMinimumQ(DefaultInputs);
    const SectionDesign& d = p.design;
    // R1 / R2 is 1, so the ratio floor sets this value. Q1 = 1 lies above it and stays as entered.
    EXPECT_EQ(d.minQ, 0.0009765625f);
    EXPECT_EQ(p.inputs.Q1, 1.0f);
    EXPECT_FALSE(p.minQMode);
    // All exact in float: XC1 = 50 / 1, Rv = 50 / (1 + 1) = 25, XLs = 25 + 25, Xsum = 50 + 50 -
    // 50, and each highpass reactance is 50 * 50 / 50.
    for (float exact : {d.XC1, d.XC2, d.XLs, d.Xsum, d.XC1h, d.XC2h, d.XLp})
        EXPECT_EQ(exact, 50);
    EXPECT_EQ(d.Rv, 25);
    EXPECT_EQ(d.XL1, 25);
    EXPECT_EQ(d.XL2, 25);
    EXPECT_EQ(d.Q2, 1);
    expectReadAs({{"lowpass C1", d.lowpass.C1, "31.831"},
                  {"lowpass C2", d.lowpass.C2, "31.831"},
                  {"Ls", d.lowpass.Ls, "79.578"},
                  {"highpass C1", d.highpass.C1, "31.831"},
                  {"highpass C2", d.highpass.C2, "31.831"},
                  {"Lp", d.highpass.Lp, "79.578"}});
}

TEST(SectionDesign, QuarterImpedanceAtFourteenMegahertz) {
    // The fields are fo, fx, R1, R2, Q1. By hand: Rv = 50 / (9 + 1) = 5, XL1 = 3 * 5, Q2 =
    // sqrt(12.5 / 5 - 1), XC2 = 12.5 / Q2, XL2 = Q2 * 5, and Xsum = XC1 + XC2 - XLs. The highpass
    // then has XC2h = XC2 * XLs / Xsum and XLp = XC1 * XC2 / Xsum.
    const SectionState p = designWithMinimumQ({14, 21, 50, 12.5f, 3});
    const SectionDesign& d = p.design;
    EXPECT_EQ(p.inputs.Q1, 3);
    EXPECT_FALSE(p.minQMode);
    EXPECT_EQ(d.Rv, 5);
    EXPECT_EQ(d.XL1, 15);
    EXPECT_EQ(d.XC2h, 37.5f);
    expectReadAs({{"minQ", d.minQ, "1.7320508"},
                  {"XC1", d.XC1, "16.666666"},
                  {"Q2", d.Q2, "1.2247449"},
                  {"XC2", d.XC2, "10.206207"},
                  {"XL2", d.XL2, "6.1237245"},
                  {"XLs", d.XLs, "21.123724"},
                  {"Xsum", d.Xsum, "5.7491493"},
                  {"XC1h", d.XC1h, "61.237244"},
                  {"XLp", d.XLp, "29.587585"},
                  {"lowpass C1", d.lowpass.C1, "682.09"},
                  {"lowpass C2", d.lowpass.C2, "1113.85"},
                  {"Ls", d.lowpass.Ls, "240.14"},
                  {"highpass C1", d.highpass.C1, "185.64"},
                  {"highpass C2", d.highpass.C2, "303.15"},
                  {"Lp", d.highpass.Lp, "336.36"}});
}

TEST(SectionDesign, QBelowTheMinimumIsRaisedAndTheRatioFloorApplies) {
    const SectionState p = designWithMinimumQ({14, 21, 50, 12.5f, 1});
    const SectionDesign& d = p.design;
    EXPECT_EQ(p.inputs.Q1, d.minQ);
    EXPECT_TRUE(readsAs(p.inputs.Q1, "1.7320508"));
    EXPECT_TRUE(p.minQMode);
    // R2 / Rv comes out as 1, and the floor 1 + 2^-20 leaves Q2 = 2^-10.
    EXPECT_EQ(d.Rv, 12.5f);
    EXPECT_EQ(d.Q2, 0.0009765625f);
    // 12.5 / 2^-10. So large a reactance leaves a lowpass C2 of under 1 pF and, through a large
    // Xsum, a very small XC1h and hence a huge highpass C1.
    EXPECT_EQ(d.XC2, 12800);
    EXPECT_TRUE(readsAs(d.lowpass.C2, "0.888"));
    EXPECT_NEAR(d.highpass.C1, 232800, 50); // "about 232800"
}

TEST(SectionDesign, SectionAtTheMinimumQForEqualTerminationsHardlyActs) {
    // The second argument switches min-Q mode on, which pulls Q1 from 1 down to the minimum.
    const SectionState p = designWithMinimumQ(DefaultInputs, 1);
    const SectionDesign& d = p.design;
    EXPECT_EQ(p.inputs.Q1, 0.0009765625f);
    EXPECT_EQ(d.Q2, 0.0009765625f);
    // 50 * 1024. The lowpass shunt capacitors nearly vanish, while the highpass has series
    // reactances of about 0.05 ohm and a shunt L of about 25600 ohm.
    EXPECT_EQ(d.XC1, 51200);
    EXPECT_EQ(d.XC2, 51200);
    expectReadAs({{"lowpass C1", d.lowpass.C1, "0.031085"},
                  {"lowpass C2", d.lowpass.C2, "0.031085"},
                  {"Ls", d.lowpass.Ls, "0.15542"},
                  {"highpass C1", d.highpass.C1, "32595"},
                  {"highpass C2", d.highpass.C2, "32595"},
                  {"Lp", d.highpass.Lp, "40744"}});
}

// One call of updateMinimumQ: the terminations, Q1 and mode going in, then the minimum found and
// the Q1 and mode expected afterwards.
struct MinimumQCase {
    std::string name;
    float R1, R2, Q1;
    bool modeBefore;
    float minQ, Q1After;
    bool modeAfter;
};

class MinimumQ : public ::testing::TestWithParam<MinimumQCase> {};

TEST_P(MinimumQ, SetsMinQAndRulesQ1) {
    const MinimumQCase& c = GetParam();
    Inputs in{100, 200, c.R1, c.R2, c.Q1};
    SectionDesign d;
    bool mode = c.modeBefore;
    // Q1 and the mode are changed in place, so in and mode hold the outcome.
    updateMinimumQ(in, d, mode);
    EXPECT_EQ(d.minQ, c.minQ);
    EXPECT_EQ(in.Q1, c.Q1After);
    EXPECT_EQ(mode, c.modeAfter);
}

// 2^-10 exactly shows that a ratio of at most 1 is replaced by 1 + 2^-20
// (0x3F800008): its neighbours would give other square roots.
constexpr float kFloorQ = 0.0009765625f;
const float kSqrt3 = std::sqrt(3.0f);

// The minimum is sqrt(R1 / R2 - 1): 50 / 12.5 gives sqrt(3) and 25 / 12.5 gives 1. With the mode
// off, only a Q1 below the minimum moves and switches the mode on; with it on, Q1 follows the
// minimum downwards too. The case names become test names, so they must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    , MinimumQ,
    ::testing::Values(MinimumQCase{"AboveMinimumUntouched", 50, 12.5f, 3, false, kSqrt3, 3, false},
                      MinimumQCase{"BelowMinimumRaised", 50, 12.5f, 1, false, kSqrt3, kSqrt3, true},
                      MinimumQCase{"ModeOnHoldsQ1Down", 50, 12.5f, 3, true, kSqrt3, kSqrt3, true},
                      MinimumQCase{"ModeOnFollowsR1Down", 25, 12.5f, kSqrt3, true, 1, 1, true},
                      MinimumQCase{"EqualTerminations", 50, 50, 1, false, kFloorQ, 1, false},
                      MinimumQCase{"R1BelowR2", 12.5f, 50, 1, false, kFloorQ, 1, false},
                      MinimumQCase{"ZeroQ1RaisedToFloor", 50, 50, 0, false, kFloorQ, kFloorQ, true},
                      MinimumQCase{"ModeOnAtFloor", 50, 50, 1, true, kFloorQ, kFloorQ, true}),
    [](const auto& test) { return test.param.name; });

TEST(SectionDesign, QOfZeroOrBelowIsReplacedBeforeTheDesign) {
    for (float Q1 : {0.0f, -0.0f, -3.0f}) {
        Inputs in{100, 200, 50, 50, Q1};
        SectionDesign d;
        // Called directly, because updateMinimumQ would first raise these values to at least 2^-10
        // and the replacement would not be reached.
        designSection(in, d);
        EXPECT_EQ(in.Q1, 0.0001f) << Q1;
        EXPECT_EQ(d.XC1, 500000) << Q1;
    }
}

TEST(SectionDesign, VirtualResistanceUnderflowUsesStandInAfterXL1) {
    Inputs in{100, 200, 50, 50, 1e25f};
    SectionDesign d;
    designSection(in, d);
    EXPECT_EQ(d.Rv, 0.0001f);
    EXPECT_EQ(d.XL1, 0); // formed from the Rv of 0, before the stand-in
    EXPECT_TRUE(readsAs(d.Q2, "707.106"));
}

// R1 below R2 still designs when the termination test is skipped.
TEST(SectionDesign, R1BelowR2DesignsWithoutTheTest) {
    Inputs in{100, 200, 12.5f, 50, 1};
    SectionDesign d;
    designSection(in, d);
    // 12.5 / (1 + 1), from which Q2 = sqrt(50 / 6.25 - 1).
    EXPECT_EQ(d.Rv, 6.25f);
    EXPECT_EQ(d.Q2, std::sqrt(7.0f));
    EXPECT_GT(d.Xsum, 0);
}

TEST(SectionDesign, XsumLosesPrecisionAsQ1Grows) {
    Inputs in{100, 200, 50, 50, 1000};
    SectionDesign d;
    designSection(in, d);
    // With equal terminations and Q2 = Q1, XC1 + XC2 - XLs reduces to 2 * Rv / Q1, about 1e-7
    // here. The terms subtracted are near 0.1, where floats lie several 1e-9 apart, so rounding
    // costs a few percent.
    const double exact = 2.0 * d.Rv / 1000;
    EXPECT_NEAR(d.Xsum / exact, 0.97, 0.01);
}

TEST(ReactanceToComponents, GivesBothValuesAtTheFrequency) {
    const Components c = reactanceToComponents(100, 50);
    EXPECT_TRUE(readsAs(c.C, "31.831"));
    EXPECT_TRUE(readsAs(c.L, "79.578"));
}

TEST(SectionDesignFault, ZeroR2DividesWhenTheMinimumQIsFound) {
    Inputs in{100, 200, 50, 0, 1};
    SectionDesign d;
    bool mode = false;
    expectFailure([&] { updateMinimumQ(in, d, mode); }, kDivisionByZero);
    // The division fails before a minimum is stored.
    EXPECT_EQ(d.minQ, 0);
}

// Zero R2 without the minimum Q divides in the conversion of XC2.
TEST(SectionDesignFault, ZeroR2DividesInXC2Conversion) {
    // R2 / Rv = 0 falls under the ratio floor, so Q2 is 2^-10 and XC2 = 0 / Q2 = 0 without a
    // fault; the zero only fails as a divisor later.
    Inputs in{100, 200, 50, 0, 1};
    SectionDesign d;
    expectFailure([&] { designSection(in, d); }, kDivisionByZero);
    EXPECT_EQ(d.XC2, 0);
    EXPECT_GT(d.lowpass.C1, 0); // the conversion of XC1 went through
    EXPECT_EQ(d.lowpass.C2, 0);
}

// Zero reactance or frequency divides in the conversion.
TEST(SectionDesignFault, ZeroReactanceOrFrequency) {
    expectFailure([] { (void)reactanceToComponents(100, 0); }, kDivisionByZero);
    expectFailure([] { (void)reactanceToComponents(0, 50); }, kDivisionByZero);
    // The first case has no frequency; the second has R1 = 0, which makes XC1 = 0 / 1 = 0.
    for (Inputs in : {Inputs{0, 200, 50, 50, 1}, Inputs{100, 200, 0, 50, 1}}) {
        SectionDesign d;
        expectFailure([&] { designSection(in, d); }, kDivisionByZero);
        EXPECT_EQ(d.lowpass.C1, 0);
    }
}

TEST(SectionDesignFault, HighQCancelsXsumToZeroAndThePiToTStepDivides) {
    // 2864 is the first whole Q1 from 1000 up for which the three reactances
    // cancel exactly; its neighbour still designs.
    Inputs ok{100, 200, 50, 50, 2863};
    SectionDesign d;
    designSection(ok, d);
    EXPECT_NE(d.Xsum, 0);

    Inputs in{100, 200, 50, 50, 2864};
    // Clears the results of the run at 2863; otherwise its XC1h would still be there for the check
    // for 0 below.
    d = SectionDesign{};
    expectFailure([&] { designSection(in, d); }, kDivisionByZero);
    EXPECT_EQ(d.Xsum, 0);
    EXPECT_GT(d.XC1, 0);
    // Xsum is stored before it is used as a divisor, so XC1h is the first value left unset.
    EXPECT_EQ(d.XC1h, 0);
}

TEST(SectionDesignFault, ResultBeyondTheFloatRangeOverflows) {
    // Rv comes out subnormal and R2 / Rv exceeds the float range.
    Inputs in{100, 200, 50, 50, 1e22f};
    SectionDesign d;
    expectFailure([&] { designSection(in, d); }, kOverflow);
}

} // namespace
} // namespace vorb
