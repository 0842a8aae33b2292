// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Every arithmetic fault that a key can lead the calculation into, one row
// per step that can fault: the inputs of the row fault at that step with that
// failure, and in the whole program the key that enters them takes the
// recovery path to the defaults on a normal screen, after which the program
// goes on as usual (here: F7 saves the defaults and ends it).
//
// Each row starts from a saved file that already holds its inputs and has
// the key enter one of them again, so no earlier step on the way faults
// first; every value is one a prompt accepts.
#include "base/RuntimeFailure.h"
#include "calc/ResponseAnalysis.h"
#include "calc/SectionDesign.h"
#include "support/Comparison.h"
#include "support/Session.h"

#include <gtest/gtest.h>
#include <string>

namespace vorb {
namespace {

using test::runSession;

enum class Step { minimumQ, design, lowpassResponse, highpassResponse, none };

const char* stepName(Step step) {
    switch (step) {
    case Step::minimumQ:
        return "the minimum Q";
    case Step::design:
        return "the section design";
    case Step::lowpassResponse:
        return "the lowpass response";
    case Step::highpassResponse:
        return "the highpass response";
    case Step::none:
        return "nowhere";
    }
    return "?";
}

struct Fault {
    Step step = Step::none;
    std::string message;
};

// The calculation as a key from the main screen runs it, min-Q mode off.
Fault firstFault(Inputs inputs) {
    SectionDesign design;
    ResponseTable table;
    bool minQMode = false;
    Step step = Step::minimumQ;
    try {
        updateMinimumQ(inputs, design, minQMode);
        step = Step::design;
        designSection(inputs, design);
        step = Step::lowpassResponse;
        table.freq = responseFrequencies(inputs);
        analyseNetwork(Network::lowpass, inputs, design, table.freq, table.lowpass);
        step = Step::highpassResponse;
        analyseNetwork(Network::highpass, inputs, design, table.freq, table.highpass);
    } catch (const RuntimeFailure& failure) {
        return {step, failure.what()};
    }
    return {};
}

struct Row {
    const char* fault;
    Inputs inputs;
    const char* keys; // enters one of the inputs again
    Step step;
    const char* message;
};

constexpr const char* kZero = kDivisionByZero;
constexpr const char* kBeyond = kOverflow;
constexpr const char* kInvalid = kIllegalFunctionCall;

// clang-format off
const Row kRows[] = {
    // what faults; the inputs fo, fx, R1, R2, Q1; the key; where and how
    {"R1 / R2 with R2 = 0",
        {100, 200, 50, 0, 1}, "\"2\" \"0\"", Step::minimumQ, kZero},
    {"R1 / R2 beyond the range",
        {100, 200, 50, 1e-45f, 1}, "\"2\" \"1e-45\"", Step::minimumQ, kBeyond},
    {"XC1 = R1 / Q1 beyond the range",
        {100, 200, 3e38f, 3e38f, 1e-10f}, "\"q\" \"1e-10\"", Step::design, kBeyond},
    {"R2 / Rv beyond the range",
        {100, 200, 50, 50, 1e22f}, "\"q\" \"1e22\"", Step::design, kBeyond},
    {"XC2 = R2 / Q2 beyond the range",
        {100, 200, 50, -3e38f, 1}, "\"2\" \"-3e38\"", Step::design, kBeyond},
    {"the pi-to-T divisor 0",
        {100, 200, 50, 50, 2864}, "\"q\" \"2864\"", Step::design, kZero},
    {"the T's series C1 beyond the range",
        {100, 200, 3e38f, 1e30f, 1e5f}, "\"q\" \"1e5\"", Step::design, kBeyond},
    {"the T's series C2 beyond the range",
        {100, 200, -1e30f, -3e38f, 3}, "\"2\" \"-3e38\"", Step::design, kBeyond},
    {"the T's shunt L beyond the range",
        {100, 200, 1e30f, -1e30f, 1e-10f}, "\"2\" \"-1e30\"", Step::design, kBeyond},
    {"a capacitance beyond the range",
        {1e-45f, 200, 50, 50, 1}, "\"f\" \"1e-45\"", Step::design, kBeyond},
    {"an inductance beyond the range",
        {1e-38f, 200, 50, 50, 1e-10f}, "\"f\" \"1e-38\"", Step::design, kBeyond},
    {"a capacitance from a reactance of 0",
        {100, 200, 1e-10f, 1e-38f, 1e19f}, "\"q\" \"1e19\"", Step::design, kZero},
    {"the analysis frequencies beyond the range",
        {3e38f, 200, 50, 50, 1}, "\"f\" \"3e38\"", Step::lowpassResponse, kBeyond},
    {"the reactance of the shunt C1 beyond the range",
        {100, 1e-45f, 50, 50, 1}, "\"x\" \"1e-45\"", Step::lowpassResponse, kBeyond},
    {"the reactance of the shunt C2 beyond the range",
        {1e-10f, 1e-45f, 100, 50, 1}, "\"x\" \"1e-45\"", Step::lowpassResponse, kBeyond},
    {"the reactance of a shunt C1 of 0 pF",
        {1e19f, 200, 3e38f, 1e30f, 1}, "\"f\" \"1e19\"", Step::lowpassResponse, kZero},
    {"the reactance of a shunt C2 of 0 pF",
        {1e19f, 200, 50, -1e30f, 1}, "\"f\" \"1e19\"", Step::lowpassResponse, kZero},
    {"the reactance of the series L beyond the range",
        {1e-30f, 1e10f, 50, 50, 1}, "\"x\" \"1e10\"", Step::lowpassResponse, kBeyond},
    {"a parallel-to-series conversion beyond the range",
        {100, 1e10f, 50, 50, 1}, "\"x\" \"1e10\"", Step::lowpassResponse, kBeyond},
    {"a series-to-parallel resistance beyond the range",
        {1e-10f, 200, 50, 50, 1}, "\"f\" \"1e-10\"", Step::lowpassResponse, kBeyond},
    {"a series-to-parallel reactance beyond the range",
        {1e-10f, 1e-45f, 50, 50, 1}, "\"x\" \"1e-45\"", Step::lowpassResponse, kBeyond},
    {"the shunt step at resonance beyond the range",
        {3, 1e-38f, 50, 50, 50}, "\"x\" \"1e-38\"", Step::lowpassResponse, kBeyond},
    {"the shunt step beyond the range",
        {100, 200, 1e19f, 1e19f, 1}, "\"1\" \"1e19\"", Step::lowpassResponse, kBeyond},
    {"the reactance of the series C1 beyond the range",
        {100, 1e-38f, 50, 1e-10f, 1}, "\"x\" \"1e-38\"", Step::highpassResponse, kBeyond},
    {"the reactance of the series C2 beyond the range",
        {1e-10f, 1e-45f, 1e10f, 50, 1e30f}, "\"x\" \"1e-45\"", Step::highpassResponse, kBeyond},
    {"the reactance of a series C1 of 0 pF",
        {1e30f, 1e10f, 1e30f, 50, 1}, "\"x\" \"1e10\"", Step::highpassResponse, kZero},
    {"the reactance of a series C2 of 0 pF",
        {1e22f, 200, -0.001f, -1e30f, 3}, "\"f\" \"1e22\"", Step::highpassResponse, kZero},
    {"the shunt L step beyond the range",
        {100, 200, 1e30f, 1e22f, 1}, "\"2\" \"1e22\"", Step::highpassResponse, kBeyond},
    {"the gain's divisor 0",
        {1e10f, 200, 1e-38f, -1e-38f, 1}, "\"2\" \"-1e-38\"", Step::lowpassResponse, kZero},
    {"the logarithm of a gain ratio of 0",
        {100, 1e-10f, 50, 50, 1}, "\"x\" \"1e-10\"", Step::highpassResponse, kInvalid},
    {"the logarithm of a negative gain ratio",
        {100, 200, 50, -5, 1}, "\"2\" \"-5\"", Step::lowpassResponse, kInvalid},
    {"the reflection's divisor beyond the range",
        {0.001f, 200, 1e-30f, 1e-30f, 1}, "\"f\" \".001\"", Step::lowpassResponse, kBeyond},
};
// clang-format on

TEST(ArithmeticFaultTest, EachStepFaultsWhereItsRowSays) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.fault);
        const Fault fault = firstFault(row.inputs);
        EXPECT_STREQ(stepName(fault.step), stepName(row.step));
        EXPECT_EQ(fault.message, row.message);
    }
}

// The key that leads into a fault takes the recovery path and the program goes on.
TEST(ArithmeticFaultTest, KeyIntoAFaultTakesTheRecoveryPath) {
    const Screen normal = runSession("", std::string("100,200,50,50,1\r\n")).screen;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.fault);
        const auto run =
            runSession(std::string(row.keys) + " Enter F7", test::exactRecord(row.inputs));
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(run.scriptFinished) << "F7 did not end the program";
        EXPECT_EQ(run.savedFile, "100,200,50,50,1\r\n");
        EXPECT_TRUE(test::sameScreen(run.screen, normal));
    }
}

} // namespace
} // namespace vorb
