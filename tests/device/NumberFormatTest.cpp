// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/NumberFormat.h"

#include "base/RuntimeFailure.h"
#include "device/ScreenDevice.h"
#include "support/ScreenText.h"
#include "support/ScriptedPlatform.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace vorb {
namespace {

struct PictureCase {
    const char* picture;
    std::vector<float> values;
    const char* expected; // what the row shows, without the line feed
};

class PrintFormattedTest : public ::testing::Test {
protected:
    PrintFormattedTest() { device.setScreenMode(); }

    test::ScriptedPlatform platform;
    ScreenDevice device{platform};
};

// The numbers of the main screen and the number-field rules, read back from
// the cells they were printed into.
TEST_F(PrintFormattedTest, PicturesComeOutCharacterForCharacter) {
    const PictureCase cases[] = {
        // Single fields: the rounding, sign, lone zero and overflow forms.
        {"######.###", {100}, "   100.000"},
        {"#####.#", {50}, "   50.0"},
        {"###.#", {1}, "  1.0"},
        {"###.#", {0.5f}, "  0.5"},
        {"####.#", {0}, "   0.0"},
        {"####.#", {-20.5f}, " -20.5"},
        {"####.#", {-0.04f}, "  -0.0"},
        {"######.###", {0.0001f}, "     0.000"},
        {"###.##", {1.2345f}, "  1.23"},
        {"###.#", {0.05f}, "  0.1"},  // stored just above 0.05
        {"###.#", {99.95f}, " 99.9"}, // stored just below 99.95
        {"###.#", {999.96f}, "%1000.0"},
        {"####.#", {-1234.5f}, "%-1234.5"},
        {"###.##", {3183.1f}, "%3183.10"},
        {"###.##", {15900000}, "% 15.90E+06"},
        {"###.##", {-15900000}, "%-15.90E+06"},
        // Pictures with text around their fields.
        {"fo =######.### MHz", {100}, "fo =   100.000 MHz"},
        {"#####.### MHz ####.# dB ####.# dB ",
         {200, -0.04f, 19.08f},
         "  200.000 MHz   -0.0 dB   19.1 dB "},
        {"#####.# ohm", {50}, "   50.0 ohm"},
        {"#####.#", {1234.5f}, " 1234.5"},
        {"###.#", {2.5f}, "  2.5"},
        {"#####.## uH", {1.59155f}, "    1.59 uH"},
        {"######.# nH", {79.5775f}, "    79.6 nH"},
        {"###.## nF", {3.1831f}, "  3.18 nF"},
        {"####.# pF", {31.831f}, "  31.8 pF"},
        {"####.# pF", {123456}, "%123456.0 pF"},
        {"####.## uH", {0.5f}, "   0.50 uH"},
        {"#####.# nH", {-12.25f}, "  -12.3 nH"}, // an exact tie, away from zero
        {"#####.### MHz ####.# dB", {33.3333f, -9.54f}, "   33.333 MHz   -9.5 dB"},
        {"####.# dB ####.# dB ", {-0.0f, 25}, "   0.0 dB   25.0 dB "},
        {"####.# dB", {-123.45f}, "-123.4 dB"}, // the minus sign takes the last blank
    };
    int row = 1;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::string expected = c.expected;
        EXPECT_EQ(formatPicture(c.picture, c.values), expected);
        device.clearScreen(ClearMode::textWindow);
        device.setCursor(row, 1);
        printFormatted(device.console(), c.picture, c.values);
        EXPECT_EQ(test::textAt(device.screen(), row, 1, static_cast<int>(expected.size()) + 1),
                  expected + " ");
        EXPECT_EQ(device.console().cursorRow(), row + 1);
        EXPECT_EQ(device.console().cursorColumn(), 1);
        row = row % 28 + 1;
    }
}

// Device call prints without look ahead in the text colour.
TEST_F(PrintFormattedTest, PrintsWithoutLookAhead) {
    device.setTextColour(7);
    device.setCursor(3, 75);
    device.printFormatted("fo =######.### MHz", {100});
    // No move to a fresh row first: the text breaks at column 80.
    EXPECT_EQ(test::textAt(device.screen(), 3, 75, 6), "fo =  ");
    EXPECT_EQ(test::textAt(device.screen(), 4, 1, 13), " 100.000 MHz ");
    EXPECT_EQ(device.console().cursorRow(), 5);
    EXPECT_EQ(device.console().cursorColumn(), 1);
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (const int p = device.screen().pixel(74 * 8 + x, 2 * 16 + y); p != 0) {
                EXPECT_EQ(p, 7);
                ++lit;
            }
    EXPECT_GT(lit, 0);
}

TEST(NumberFieldTest, RoundsTheExactValueOfTheFloat) {
    struct Case {
        float value;
        int P, D;
        bool point;
        const char* expected;
    };
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    const Case cases[] = {
        {0.25f, 3, 1, true, "  0.3"}, // exact tie
        {-0.25f, 3, 1, true, " -0.3"},
        {0.35f, 3, 1, true, "  0.3"}, // stored below the tie
        {0.15f, 3, 1, true, "  0.2"}, // stored above it
        {2.5f, 2, 0, false, " 3"},
        {-2.5f, 2, 0, false, "-3"},
        {123456.7f, 6, 3, true, "123456.703"},
        // Huge values: every digit of the float's expansion counts.
        {1e27f, 24, 0, false, "%999999988484154753734934528"},
        {-1e26f, 24, 0, false, "%-100000002537764290115403776"},
        {1e30f, 20, 3, true, "% 1000000015047466219.877E+12"},
        {FLT_MAX, 20, 3, true, "% 3402823466385288598.117E+20"},
        {-FLT_MAX, 3, 2, true, "%-34.03E+37"},
        // Tiny values: both sides of a tie at the 22nd decimal, and values
        // far below it that keep only their sign.
        {5e-23f, 1, 22, true, "0.0000000000000000000001"},
        {2.5e-22f, 1, 22, true, "0.0000000000000000000002"},
        {1e-30f, 1, 22, true, "0.0000000000000000000000"},
        {-1e-30f, 2, 1, true, "-0.0"},
        {tiny, 1, 22, true, "0.0000000000000000000000"},
        {-tiny, 2, 2, true, "-0.00"},
        {-tiny, 1, 2, true, "-.00"}, // no room for the lone zero
        {FLT_MIN, 3, 1, true, "  0.0"},
        // Rounding that adds a digit.
        {99999.95f, 3, 1, true, "%100000.0"},
        {9999999, 3, 1, true, "%9999999.0"},
        {99999990.0f, 3, 1, true, "% 10.0E+07"}, // stored as 99999992
        // Fields without a point.
        {1234, 4, 0, false, "1234"},
        {0.4f, 3, 0, false, "  0"},
        {0.5f, 3, 0, false, "  1"},
        {-0.4f, 1, 0, false, "-"},
        {12345678, 3, 0, false, "% 12.E+06"},
        {123456, 1, 0, false, "% 1.E+05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatField(c.value, c.P, c.D, c.point), c.expected);
    }
}

bool failsAsIllegal(auto call) {
    try {
        call();
    } catch (const RuntimeFailure& e) {
        return std::string(e.what()) == kIllegalFunctionCall;
    }
    return false;
}

TEST(NumberFieldTest, ValuesThatAreNotFiniteAreIllegal) {
    EXPECT_TRUE(
        failsAsIllegal([] { formatField(std::numeric_limits<float>::infinity(), 3, 1, true); }));
    EXPECT_TRUE(failsAsIllegal([] { formatField(std::nanf(""), 3, 1, true); }));
}

// Picture without field or with too wide field is illegal.
TEST_F(PrintFormattedTest, PictureWithoutUsableFieldIsIllegal) {
    const float one[] = {1};
    for (const char* picture : {"", "MHz", ". dB", "#########################",
                                "###.#####################", "12 ########################## "}) {
        SCOPED_TRACE(picture);
        EXPECT_TRUE(failsAsIllegal([&] { printFormatted(device.console(), picture, one); }));
    }
    EXPECT_EQ(test::textAt(device.screen(), 1, 1, 4), "    "); // nothing printed
    EXPECT_EQ(formatPicture("########################", one), std::string(23, ' ') + "1");
    EXPECT_EQ(formatPicture("#.######################", one), "1." + std::string(22, '0'));
}

// More values restart the picture fewer stop at the first empty field.
TEST(FormatPictureTest, ValuesRestartOrStopThePicture) {
    EXPECT_EQ(formatPicture("a##b", std::vector<float>{1, 2, 3}), "a 1ba 2ba 3b");
    EXPECT_EQ(formatPicture("x=## y=## z", std::vector<float>{5, 6, 7}), "x= 5 y= 6 zx= 7 y=");
    EXPECT_EQ(formatPicture("x=## y=##", std::vector<float>{5}), "x= 5 y=");
    EXPECT_EQ(formatPicture("x=## y=##", std::vector<float>{}), "");
}

TEST_F(PrintFormattedTest, NoValuesGiveTheLineFeedAlone) {
    device.setCursor(4, 10);
    device.printFormatted("fo =######.### MHz", {});
    EXPECT_EQ(test::textAt(device.screen(), 4, 1, 20), std::string(20, ' '));
    EXPECT_EQ(device.console().cursorRow(), 5);
    EXPECT_EQ(device.console().cursorColumn(), 1);
}

} // namespace
} // namespace vorb
