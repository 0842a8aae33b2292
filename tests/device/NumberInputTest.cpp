// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/NumberInput.h"

#include "device/ScreenDevice.h"
#include "support/Keys.h"
#include "support/ScreenText.h"
#include "support/ScriptedPlatform.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace vorb {
namespace {

using namespace test;

// Checks number entry at two levels: first the parser alone, on text, then the whole prompt on a
// scripted keyboard and screen. The parser sorts a line into accepted, rejected, overflow or
// empty. The prompt returns for an accepted or empty line and asks again after the other two, so
// the keys queued for it have to end with a line it takes.
TEST(ParseNumberTest, ReadsDecimalNumbersWithBlanksIgnored) {
    struct Case {
        const char* line;
        NumberEntry entry;
        float value;
    };
    const NumberEntry ok = NumberEntry::accepted, bad = NumberEntry::rejected,
                      over = NumberEntry::overflow, empty = NumberEntry::empty;
    // Leading zeros do not count as size: 250 of them before the 1 still give 1.
    const std::string longOne = std::string(250, '0') + "1";
    // Overflow is judged on the whole number, not on the exponent alone: "0.0001e43" is 1e39 and
    // too large, while "0e99999999999" is zero. The limit is where rounding would pass FLT_MAX:
    // 3.40282356e38 still rounds down to it, 3.40282357e38 does not.
    const Case cases[] = {
        {"", empty, 0},
        {"   ", empty, 0},
        {" \t ", empty, 0},
        {"  12.5  ", ok, 12.5f},
        {"1e3", ok, 1000},
        {"1 2", ok, 12},
        {"1 00", ok, 100},
        {"1 . 5", ok, 1.5f},
        {"- 5", ok, -5},
        {"+5", ok, 5},
        {".5", ok, 0.5f},
        {"5.", ok, 5},
        {"\t7\t", ok, 7},
        {"1D2", ok, 100},
        {"1d-2", ok, 0.01f},
        {"2E+1", ok, 20},
        {"2e 1", ok, 20},
        {"123456.7", ok, 123456.7f},
        {"0.1", ok, 0.1f},
        {"3.4028235e38", ok, FLT_MAX},
        {"3.40282356e38", ok, FLT_MAX}, // below the midpoint to the next power of two
        {"1e-40", ok, 1e-40f},          // a denormal
        {"1e-50", ok, 0},               // too small for a float is zero, not an error
        {"1e-99999999999999999999", ok, 0},
        {"0e99999999999", ok, 0},
        {longOne.c_str(), ok, 1},
        {"1e39", over, 0},
        {"-1e39", over, 0},
        {"3.40282357e38", over, 0},
        {"0.0001e43", over, 0},
        {"1e99999999999999999999", over, 0},
        {"100000000000000000000000000000000000000000", over, 0},
        {"abc", bad, 0},
        {"12abc", bad, 0},
        {"1,2", bad, 0},
        {"1e", bad, 0},
        {"1e+", bad, 0},
        {".", bad, 0},
        {"-", bad, 0},
        {"e5", bad, 0},
        {"1-2", bad, 0},
        {"--1", bad, 0},
        {"1.2.3", bad, 0},
        {"&H10", bad, 0},
        {"&O17", bad, 0},
        {"&17", bad, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedNumber parsed = parseTypedNumber(c.line);
        EXPECT_EQ(parsed.entry, c.entry);
        // Compared exactly, so the parser has to give the nearest float; lines that are not
        // accepted carry the value 0.
        EXPECT_EQ(parsed.value, c.value);
    }
}

class InputNumberTest : public ::testing::Test {
protected:
    InputNumberTest() { device.setScreenMode(); }

    // The keys have to include their own Enter; none is added here.
    float input(const std::vector<Keys>& keys, const char* prompt = "Value") {
        typeKeys(platform, keys);
        return device.inputNumber(prompt);
    }
    std::string row(int r, int column, int length) const {
        return textAt(device.screen(), r, column, length);
    }
    void expectCursor(int r, int column) {
        EXPECT_EQ(device.console().cursorRow(), r);
        EXPECT_EQ(device.console().cursorColumn(), column);
    }

    ScriptedPlatform platform;
    ScreenDevice device{platform};
};

TEST_F(InputNumberTest, AcceptedLineEndsWithALineFeed) {
    struct Case {
        const char* typed;
        float value;
    };
    // An empty line, which the parser reports as empty and not as accepted, is returned by the
    // prompt as 0.
    for (const Case& c :
         {Case{"", 0}, Case{"  12.5  ", 12.5f}, Case{"1e3", 1000}, Case{"1 2", 12}}) {
        SCOPED_TRACE(c.typed);
        device.setScreenMode();
        device.setCursor(15, 35);
        EXPECT_EQ(input({c.typed, enter}), c.value);
        const std::string shown = std::string("Value? ") + c.typed;
        EXPECT_EQ(row(15, 35, static_cast<int>(shown.size()) + 1), shown + " ");
        expectCursor(16, 1);
    }

    device.setCursor(5, 1);
    // The line can be edited before it is read: Backspace removes the x, so "15" is parsed.
    EXPECT_EQ(input({"1x", backspace, "5", enter}), 15);
}

TEST_F(InputNumberTest, RefusedLineIsAskedForAgainBelowTheMessage) {
    // Text placed in the row right below the prompt, to show that the message skips that row
    // without erasing it.
    device.setCursor(16, 1);
    device.printLine("row sixteen");
    device.setTextColour(14);
    device.setCursor(15, 35);
    EXPECT_EQ(input({"abc", enter, "7", enter}, "New fo, MHz"), 7); // typing starts in column 48
    EXPECT_EQ(row(15, 35, 17), "New fo, MHz? abc ");
    EXPECT_EQ(row(16, 1, 12), "row sixteen ");
    EXPECT_EQ(row(17, 1, 16), "Redo from start ");
    // The new prompt starts in column 1, not in column 35 where the first one stood.
    EXPECT_EQ(row(18, 1, 15), "New fo, MHz? 7 ");
    expectCursor(19, 1);
}

TEST_F(InputNumberTest, NumberOutOfRangeShowsOverflowFirst) {
    device.setCursor(5, 10);
    // One line of each kind: too large, not a number, accepted. The first puts two message rows on
    // the screen, the second just one.
    EXPECT_EQ(input({"1e39", enter, "&H10", enter, "-2", enter}), -2);
    EXPECT_EQ(row(5, 10, 12), "Value? 1e39 ");
    EXPECT_EQ(row(6, 1, 80), std::string(80, ' '));
    EXPECT_EQ(row(7, 1, 9), "Overflow ");
    EXPECT_EQ(row(8, 1, 16), "Redo from start ");
    EXPECT_EQ(row(9, 1, 12), "Value? &H10 ");
    EXPECT_EQ(row(10, 1, 80), std::string(80, ' '));
    EXPECT_EQ(row(11, 1, 16), "Redo from start ");
    EXPECT_EQ(row(12, 1, 10), "Value? -2 ");
    expectCursor(13, 1);
}

TEST_F(InputNumberTest, PromptThatFillsItsRowPutsTheLineOnTheNext) {
    device.setCursor(10, 71);
    // With "? " added the prompt is ten characters and fills columns 71 to 80. Typing starts on
    // row 11, and Enter on the empty line adds no further row.
    EXPECT_EQ(input({enter}, "12345678"), 0);
    expectCursor(11, 1);

    device.setCursor(20, 71);
    EXPECT_EQ(input({"5", enter}, "12345678"), 5);
    EXPECT_EQ(row(20, 71, 10), "12345678? ");
    EXPECT_EQ(row(21, 1, 2), "5 ");
    // With a character typed on row 21, Enter does move down a row.
    expectCursor(22, 1);
}

} // namespace
} // namespace vorb
