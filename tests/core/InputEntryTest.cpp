// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The prompts, the tuning and step keys and the min-Q mode, in whole runs.
#include "core/InputEntry.h"

#include "support/ScreenText.h"
#include "support/Session.h"

#include <gtest/gtest.h>
#include <string>

namespace vorb {
namespace {

using test::colourAt;
using test::runSession;
using test::textAt;

std::string record(const char* values) {
    return std::string(values) + "\r\n";
}

TEST(InputEntryTest, BareEnterAtEachPrompt) {
    struct Case {
        const char* key;
        float Inputs::*input;
        float expected;
    };
    const Case cases[] = {
        {"f", &Inputs::fo, 0.001f},
        {"o", &Inputs::fo, 0.001f},
        {"x", &Inputs::fx, 100.0f},
        {"1", &Inputs::R1, 0.0f},
    };
    for (const Case& c : cases) {
        const auto run = runSession(std::string("\"") + c.key + "\" Enter");
        EXPECT_EQ(run.state.inputs.*c.input, c.expected) << c.key;
    }
    // Q1 = 0 is raised to the minimum Q, which switches the min-Q mode on.
    const auto q = runSession("\"q\" Enter");
    EXPECT_EQ(q.state.inputs.Q1, 0.0009765625f);
    EXPECT_TRUE(q.state.minQMode);
    EXPECT_EQ(textAt(q.screen, 6, 37, 5), "min Q");
    EXPECT_EQ(colourAt(q.screen, 6, 37), 14);

    const auto fo = runSession("\"f\" Enter F7");
    EXPECT_EQ(fo.savedFile->substr(0, 5), ".001,");
    EXPECT_EQ(textAt(fo.screen, 15, 3, 18), "fo =     0.001 MHz");
}

// Prompt shows its text and keeps the entry until the recalculation.
TEST(InputEntryTest, PromptKeepsTheEntryUntilRecalculation) {
    const auto waiting = runSession("\"x\" \"25\"");
    EXPECT_EQ(textAt(waiting.screen, 15, 35, 15), "fx / MHz : ? 25");
    EXPECT_EQ(colourAt(waiting.screen, 15, 35), 14);

    const auto done = runSession("\"x\" \"25\" Enter");
    EXPECT_EQ(textAt(done.screen, 15, 35, 33), std::string(33, ' '));
    EXPECT_EQ(textAt(done.screen, 19, 8, 13), "   25.000 MHz");
}

TEST(InputEntryTest, EntriesWithBlanksAreJoinedAndTextIsRefused) {
    const auto joined = runSession("\"1\" \"1 00\" Enter");
    EXPECT_EQ(joined.state.inputs.R1, 100.0f);
    EXPECT_EQ(textAt(joined.screen, 9, 6, 11), "  100.0 ohm");
    EXPECT_EQ(textAt(joined.screen, 9, 42, 11), "  100.0 ohm");

    for (const char* bad : {"1,2", "12abc"}) {
        const auto run = runSession(std::string("\"1\" \"") + bad + "\" Enter");
        EXPECT_EQ(run.state.inputs.R1, 50.0f) << bad; // unchanged while asked again
        EXPECT_EQ(textAt(run.screen, 17, 1, 15), "Redo from start") << bad;
        EXPECT_EQ(textAt(run.screen, 18, 1, 13), "R1 / ohm : ? ") << bad;
    }
    const auto again = runSession("\"1\" \"12abc\" Enter \"75\" Enter");
    EXPECT_EQ(again.state.inputs.R1, 75.0f);
}

TEST(InputEntryTest, FxTuningStopsAtItsLimits) {
    const auto up = runSession("Right", record("100,9995,50,50,1"));
    EXPECT_EQ(up.state.inputs.fx, 10000.0f);
    EXPECT_EQ(textAt(up.screen, 19, 8, 13), "10000.000 MHz");

    const auto down = runSession("Left", record("100,5,50,50,1"));
    EXPECT_EQ(down.state.inputs.fx, 0.0001f);
    EXPECT_EQ(textAt(down.screen, 19, 8, 13), "    0.000 MHz");

    const auto fine = runSession("Down Down Right", record("100,200,50,50,1"));
    EXPECT_FLOAT_EQ(fine.state.inputs.fx, 200.1f);
}

TEST(InputEntryTest, Q1TuningAndItsLowerLimit) {
    const auto down = runSession("PgDn", record("100,200,50,50,.05"));
    EXPECT_EQ(down.state.inputs.Q1, 0.01f);
    EXPECT_EQ(textAt(down.screen, 11, 10, 7), "    0.0");

    const auto up = runSession("PgUp PgUp", record("100,200,50,50,1"));
    EXPECT_FLOAT_EQ(up.state.inputs.Q1, 1.2f);
    EXPECT_EQ(textAt(up.screen, 11, 10, 7), "    1.2");
}

TEST(InputEntryTest, StepKeysStopAtTheirLimitsAndShowNothing) {
    const auto plain = runSession("");
    const auto run = runSession("Ins Ins Ins Ins Ins Up Up Up Up");
    EXPECT_EQ(run.state.steps.qStep, 10.0f);
    EXPECT_EQ(run.state.steps.fxStep, 100.0f);
    for (int row = 1; row <= 30; ++row)
        EXPECT_EQ(test::rowText(run.screen, row), test::rowText(plain.screen, row));

    const auto fine = runSession("Del Del Del Del Del Down Down Down Down Down Down");
    EXPECT_EQ(fine.state.steps.qStep, 0.001f);
    EXPECT_EQ(fine.state.steps.fxStep, 0.001f);
}

TEST(InputEntryTest, MinQModeFollowsTheTerminations) {
    const auto m = runSession("\"m\"");
    EXPECT_EQ(m.state.inputs.Q1, 0.0009765625f);
    EXPECT_TRUE(m.state.minQMode);
    EXPECT_EQ(textAt(m.screen, 6, 37, 5), "min Q");

    // PgUp leaves the mode and raises Q1 by the step; the mark goes with the
    // release test of that recalculation.
    const auto up = runSession("\"m\" PgUp");
    EXPECT_FALSE(up.state.minQMode);
    EXPECT_FLOAT_EQ(up.state.inputs.Q1, 0.0009765625f + 0.1f);
    EXPECT_EQ(textAt(up.screen, 6, 37, 5), "     ");

    // A new R2 moves Q1 to the new minimum at once.
    const auto r2 = runSession("\"m2\" \"12.5\" Enter");
    EXPECT_TRUE(r2.state.minQMode);
    EXPECT_FLOAT_EQ(r2.state.inputs.Q1, 1.7320508f);
    EXPECT_EQ(textAt(r2.screen, 11, 12, 5), "  1.7");
    EXPECT_EQ(textAt(r2.screen, 6, 37, 5), "min Q");

    // The Q1 prompt leaves the mode.
    const auto q = runSession("\"m\" \"q\" \"2.5\" Enter");
    EXPECT_FALSE(q.state.minQMode);
    EXPECT_EQ(q.state.inputs.Q1, 2.5f);
    EXPECT_EQ(textAt(q.screen, 6, 37, 5), "     ");
}

TEST(InputEntryTest, Q1PromptShowsTheTunedFieldThenTheResultField) {
    const auto run = runSession("\"q\" \"2.5\"  Enter");
    EXPECT_EQ(textAt(run.screen, 11, 10, 7), "    2.5");
}

TEST(InputEntryTest, TerminationMessageKeepsTheOldResults) {
    const auto before = runSession("Space");
    const auto run = runSession("Space \"2\" \"100\" Enter");
    EXPECT_EQ(textAt(run.screen, 15, 35, 20), "R1>=R2 !            ");
    EXPECT_EQ(colourAt(run.screen, 15, 35), 14);
    EXPECT_EQ(textAt(run.screen, 9, 30, 11), "  100.0 ohm"); // the new input is shown
    for (int row : {7, 11, 13, 19, 21, 22, 23, 24, 25}) {
        EXPECT_EQ(textAt(run.screen, row, 8, 70), textAt(before.screen, row, 8, 70)) << row;
    }
    // Fixing R2 recalculates.
    const auto fixed = runSession("Space \"2\" \"100\" Enter \"2\" \"25\" Enter");
    EXPECT_EQ(textAt(fixed.screen, 15, 35, 20), std::string(20, ' '));
    // R2 / Rv is 1 here, so Q2 is the floor 2^-10.
    EXPECT_EQ(textAt(fixed.screen, 11, 36, 5), "  0.0");
    EXPECT_EQ(fixed.state.inputs.Q1, 1.0f);
}

TEST(InputEntryTest, ZeroR2TakesTheRecoveryPathToTheDefaults) {
    const auto plain = runSession("");
    const auto run = runSession("\"2\" \"0\" Enter", record("100,300,75,60,2"));
    EXPECT_EQ(run.state.inputs.R1, 50.0f);
    EXPECT_EQ(run.state.inputs.R2, 50.0f);
    EXPECT_EQ(run.state.inputs.fx, 200.0f);
    for (int row = 1; row <= 30; ++row) {
        EXPECT_EQ(test::rowText(run.screen, row), test::rowText(plain.screen, row)) << row;
    }
    // The space key reaches the same fault in the component values.
    const auto space = runSession("Space", record("100,200,50,0,1"));
    EXPECT_EQ(space.state.inputs.R2, 50.0f);
}

TEST(InputEntryTest, FaultsTheKeysCanReachAllRecover) {
    const char* scripts[] = {
        "\"2\" \"-5\" Enter",   // logarithm of a negative gain argument
        "\"q\" \"1e22\" Enter", // a design value beyond the float range
        "\"q\" \"2864\" Enter", // the pi-to-T divisor comes out as 0
    };
    for (const char* script : scripts) {
        const auto run = runSession(script, record("100,200,50,50,1"));
        EXPECT_EQ(run.state.inputs.R1, 50.0f) << script;
        EXPECT_EQ(run.state.inputs.Q1, 1.0f) << script;
        EXPECT_TRUE(run.scriptFinished) << script;
    }
}

} // namespace
} // namespace vorb
