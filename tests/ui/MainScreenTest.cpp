// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The main screen's text, read back from the pixels of whole runs.
#include "ui/MainScreen.h"

#include "device/ScreenDevice.h"
#include "support/PngImage.h"
#include "support/ScreenText.h"
#include "support/ScriptedPlatform.h"
#include "support/Session.h"

#include <gtest/gtest.h>
#include <string>

namespace vorb {
namespace {

using test::colourAt;
using test::cp437;
using test::textAt;

struct Text {
    int row;
    int column;
    std::string text;
    int colour; // of the text's first cell
};

void expectTexts(const Screen& screen, const std::vector<Text>& texts) {
    for (const Text& t : texts) {
        // The number of cells read equals the number of bytes in the text, so a string here needs
        // one byte per cell. The label with the ≥ sign goes through cp437 for that reason: in
        // UTF-8 the sign alone takes three bytes.
        EXPECT_EQ(textAt(screen, t.row, t.column, static_cast<int>(t.text.size())), t.text)
            << "row " << t.row << ", column " << t.column;
        // A space has no lit pixel to take a colour from, so the colour is read at the first other
        // character: "   50.0 ohm" at column 6 is probed at column 9. A text made up of spaces has
        // no such character and can't be an entry; blank fields are compared with textAt alone.
        EXPECT_EQ(
            colourAt(screen, t.row, t.column + static_cast<int>(t.text.find_first_not_of(' '))),
            t.colour)
            << "row " << t.row << ", column " << t.column;
    }
}

// Start screen shows labels and the default inputs but no results.
TEST(MainScreenTest, StartScreenShowsNoResults) {
    const auto run = test::runSession("");
    expectTexts(run.screen, {
                                {4, 18, "Lowpass", 3},
                                {4, 53, "Highpass", 3},
                                {6, 3, cp437("  R1 ≥ R2 "), 3},
                                {6, 23, "Ls", 3},
                                {6, 56, "C1", 3},
                                {6, 65, "C2", 3},
                                {8, 9, "R1", 3},
                                {8, 33, "R2", 3},
                                {8, 45, "R1", 3},
                                {9, 6, "   50.0 ohm", 7},
                                {9, 30, "   50.0 ohm", 7},
                                {9, 42, "   50.0 ohm", 7},
                                {9, 66, "   50.0 ohm", 7},
                                {11, 9, "Q1   1.0", 3},
                                {11, 33, "Q2", 3},
                                {13, 9, "C1", 3},
                                {13, 30, "C2", 3},
                                {13, 58, "Lp", 3},
                                {15, 3, "fo =   100.000 MHz", 7},
                                {17, 27, "G        RL                        G        RL", 7},
                                {19, 3, "fx     200.000 MHz", 7},
                                {21, 3, "fo/3", 7},
                                {22, 3, "fo/2", 7},
                                {23, 3, "fo  ", 7},
                                {24, 3, "2*fo", 7},
                                {25, 3, "3*fo", 7},
                            });
    // The result fields are empty.
    EXPECT_EQ(textAt(run.screen, 11, 36, 5), "     ");
    EXPECT_EQ(textAt(run.screen, 13, 11, 9), "         ");
    EXPECT_EQ(textAt(run.screen, 7, 18, 11), "           ");
    EXPECT_EQ(textAt(run.screen, 21, 8, 23), std::string(23, ' '));
    // The frequency fx ends in column 20 and stays visible as an input. The two 10-cell values
    // after it, G and RL, are what has to be missing.
    EXPECT_EQ(textAt(run.screen, 19, 21, 20), std::string(20, ' '));
}

const std::vector<Text> kDefaultResults = {
    {11, 12, "  1.0", 7},
    {11, 36, "  1.0", 7},
    {13, 11, "  31.8 pF", 7},
    {13, 32, "  31.8 pF", 7},
    {7, 18, "    79.6 nH", 7},
    {7, 52, "  31.8 pF", 7},
    {7, 61, "  31.8 pF", 7},
    {13, 60, "   79.6 nH", 7},
    {19, 3, "fx     200.000 MHz  -10.0 dB    0.5 dB ", 7},
    {19, 57, "  -0.2 dB   14.7 dB ", 7},
    {21, 8, "   33.333 MHz   -0.1 dB", 7},
    {22, 8, "   50.000 MHz   -0.2 dB", 7},
    {23, 8, "  100.000 MHz   -0.0 dB", 7},
    {24, 8, "  200.000 MHz  -10.0 dB", 7},
    {25, 8, "  300.000 MHz  -21.6 dB", 7},
    {21, 57, " -21.6 dB", 7},
    {22, 57, " -10.0 dB", 7},
    {23, 57, "   0.0 dB", 7},
    {24, 57, "  -0.2 dB", 7},
    {25, 57, "  -0.1 dB", 7},
};

TEST(MainScreenTest, SpaceShowsTheDesignAndTheResponseOfTheDefaults) {
    const auto run = test::runSession("Space");
    expectTexts(run.screen, kDefaultResults);
}

TEST(MainScreenTest, ResultDisplayThroughTheHeadlessDriver) {
    const auto run = test::runHeadless("Space");
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    ASSERT_TRUE(run.screenshot);
    expectTexts(test::screenFromPng(*run.screenshot), kDefaultResults);
}

TEST(MainScreenTest, SecondExampleShowsUnitsOfBothSizes) {
    // The values are fo, fx, R1, R2 and Q1. They give a virtual resistance of 50 / (1 + 3²) = 5
    // ohm and so Q2 = √(12.5 / 5 - 1) = 1.22, shown as 1.2. The lowpass C1 is then 682.1 pF and C2
    // 1113.8 pF, one on each side of the 1000 pF limit.
    const auto run = test::runSession("Space", std::string("14,21,50,12.5,3\r\n"));
    expectTexts(run.screen, {
                                {11, 12, "  3.0", 7},
                                {11, 36, "  1.2", 7},
                                {13, 11, " 682.1 pF", 7},
                                {13, 32, "  1.11 nF", 7},
                                {7, 18, "   240.1 nH", 7},
                                {7, 52, " 185.6 pF", 7},
                                {7, 61, " 303.2 pF", 7},
                                {13, 60, "  336.4 nH", 7},
                                {15, 3, "fo =    14.000 MHz", 7},
                                {19, 8, "   21.000 MHz", 7},
                                {19, 32, "   0.4 dB ", 7},
                                {19, 57, "  -1.8 dB    4.7 dB ", 7},
                                {21, 8, "    4.667 MHz   -2.2 dB", 7},
                                {24, 57, "  -2.2 dB", 7},
                                {25, 8, "   42.000 MHz  -31.5 dB", 7},
                            });
}

// The unit choice, shown on a device of its own with made-up values.
class UnitChoiceTest : public ::testing::Test {
protected:
    // setScreenMode comes first because it leaves a window of rows 1 to 29. The window and colour
    // set after it are the ones drawMenuFrame leaves for the main screen.
    UnitChoiceTest() {
        device.setScreenMode();
        device.setTextWindow(1, 28);
        device.setTextColour(7);
    }
    // Declared before the device, which is built from it: members are constructed in declaration
    // order.
    test::ScriptedPlatform platform;
    ScreenDevice device{platform};
    Inputs inputs;
    SectionDesign design;
};

TEST_F(UnitChoiceTest, CapacitorsAndInductorsChangeUnitAboveTheirLimits) {
    struct Case {
        float value;
        std::string lowpassC;  // at row 13, column 11
        std::string highpassC; // at row 7, column 52
        std::string Ls;        // at row 7, column 18
        std::string Lp;        // at row 13, column 60
    };
    // A value equal to a limit still counts as below it: 1000.0 stays in pF, while 1000.5 becomes
    // 1.0005 nF, printed as 1.00. Floats near 100000 are 1/128 apart, so 100000.01f is stored as
    // about 100000.008, just enough to turn the highpass capacitors to >>.
    const Case cases[] = {
        {1000.0f, "1000.0 pF", "1000.0 pF", "  1000.0 nH", " 1000.0 nH"},
        {1000.5f, "  1.00 nF", "  1.00 nF", "    1.00 uH", "   1.00 uH"},
        {100000.0f, "100.00 nF", "100.00 nF", "  100.00 uH", " 100.00 uH"},
        {100000.01f, "100.00 nF", "   >>    ", "  100.00 uH", " 100.00 uH"},
        {232821.0f, "232.82 nF", "   >>    ", "  232.82 uH", " 232.82 uH"},
        // Only the lowpass capacitors have no text for huge values: the
        // number overflows its field.
        {1000500.0f, "%1000.50 nF", "   >>    ", " 1000.50 uH", "1000.50 uH"},
        {0.031085f, "   0.0 pF", "   0.0 pF", "     0.0 nH", "    0.0 nH"},
    };
    for (const Case& c : cases) {
        // One value for all three elements of both networks lets a single table row test the four
        // kinds of field, whatever the order of the members.
        design.lowpass = {c.value, c.value, c.value};
        design.highpass = {c.value, c.value, c.value};
        showDesign(device, inputs, design);
        const Screen& s = device.screen();
        // The length comes from the expected text because an overflowing number widens the field:
        // 1000.50 needs seven characters where 100.00 needs six, and with the % in front the text
        // takes 11 cells instead of 9.
        EXPECT_EQ(textAt(s, 13, 11, static_cast<int>(c.lowpassC.size())), c.lowpassC) << c.value;
        EXPECT_EQ(textAt(s, 7, 52, 9), c.highpassC) << c.value;
        EXPECT_EQ(textAt(s, 7, 18, static_cast<int>(c.Ls.size())), c.Ls) << c.value;
        EXPECT_EQ(textAt(s, 13, 60, static_cast<int>(c.Lp.size())), c.Lp) << c.value;
    }
}

} // namespace
} // namespace vorb
