// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Console.h"

#include "base/RuntimeFailure.h"
#include "device/ScreenDevice.h"
#include "support/ScreenText.h"
#include "support/ScriptedPlatform.h"

#include <gtest/gtest.h>
#include <string>

namespace vorb {
namespace {

// Runs the text console through a ScreenDevice and checks the result in the pixels themselves:
// characters are read back from screen cells, and the cursor is asked of the console. The
// constructor sets the screen mode, so each test starts from a fresh 30-row, 80-column screen.
// Most tests place the cursor or the text window, print, then look at what moved, what was blanked
// and where the cursor came to rest.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() { device.setScreenMode(); }

    char cellChar(int row, int column) const {
        return test::cellChar(device.screen(), row, column);
    }
    std::string rowText(int row, int column, int length) const {
        std::string text;
        for (int c = column; c < column + length; ++c)
            text += cellChar(row, c);
        return text;
    }
    bool rowBlank(int row) const { return rowText(row, 1, 80) == std::string(80, ' '); }
    // The column may be 81, which stands for a full row whose wrap is still pending.
    void expectCursor(int row, int column) const {
        EXPECT_EQ(console().cursorRow(), row);
        EXPECT_EQ(console().cursorColumn(), column);
    }
    // The cast lets the const helpers reach the console; it is well defined because the device
    // member itself is not const.
    Console& console() const { return const_cast<ScreenDevice&>(device).console(); }

    // Must stay declared before device, which is constructed from it: members are initialised in
    // declaration order.
    test::ScriptedPlatform platform;
    ScreenDevice device{platform};
};

TEST_F(ConsoleTest, CharacterPaintsGlyphInTextColourOverBackground) {
    device.screen().fillRect(0, 0, 7, 15, 9); // graphics under the cell
    device.setTextColour(12);
    device.printLine("A");
    const Font& font = Font::vga();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Unset glyph pixels must be 0 and not the 9 filled in above, which proves that a
            // character paints its whole cell.
            EXPECT_EQ(device.screen().pixel(x, y), font.pixelSet('A', x, y) ? 12 : 0);
        }
    }
    expectCursor(2, 1);
}

TEST_F(ConsoleTest, PrintLineLooksAheadAndWrapsAtColumn80) {
    // Ten characters from column 75 would end at column 84, so the whole text moves down and
    // columns 75 to 80 stay blank.
    device.setCursor(3, 75);
    device.printLine("0123456789"); // does not fit: starts on the next row
    EXPECT_EQ(rowText(3, 75, 6), "      ");
    EXPECT_EQ(rowText(4, 1, 10), "0123456789");
    expectCursor(5, 1);

    device.setCursor(6, 71);
    // 71 + 10 - 1 = 80, the last column, so nothing moves to the next row.
    device.printLine("0123456789"); // exactly the room left
    EXPECT_EQ(rowText(6, 71, 10), "0123456789");
    expectCursor(7, 1);

    device.setCursor(8, 1);
    device.printLine(std::string(80, 'x'));
    expectCursor(9, 1); // no blank row after a full line
    EXPECT_TRUE(rowBlank(9));

    device.setCursor(10, 1);
    // From column 1 there is no better row to start on, so 80 characters fill row 10, 5 go to row
    // 11, and the line end leaves the cursor on row 12.
    device.printLine(std::string(85, 'y')); // longer than a row wraps
    EXPECT_EQ(rowText(11, 1, 6), "yyyyy ");
    expectCursor(12, 1);
}

TEST_F(ConsoleTest, WrapIsDeferredUntilTheNextCharacter) {
    device.setCursor(5, 80);
    // Filling column 80 only moves the cursor to 81; the row changes when 'w' arrives. This is why
    // a full line followed by a line end leaves no blank row.
    console().outputCharacter('z');
    expectCursor(5, 81);
    console().outputCharacter('w');
    EXPECT_EQ(cellChar(5, 80), 'z');
    EXPECT_EQ(cellChar(6, 1), 'w');
    expectCursor(6, 2);
}

TEST_F(ConsoleTest, LineFeedOnWindowBottomScrollsPixelsOfTheWindowOnly) {
    device.setCursor(3, 1);
    device.printLine("third"); // two scrolls take it to row 1
    device.setCursor(30, 1);
    device.printLine("last");                     // row 30 below the window: the window scrolls
    device.screen().setPixel(100, 16 * 5 + 3, 4); // graphics in row 6
    device.setCursor(29, 1);
    device.printLine("bottom"); // after a mode set the window is rows 1 to 29
    EXPECT_EQ(rowText(1, 1, 5), "third");
    EXPECT_EQ(rowText(28, 1, 6), "bottom");
    EXPECT_TRUE(rowBlank(29));
    EXPECT_EQ(rowText(30, 1, 4), "last");                 // rows outside the window stay
    // The pixel was set after the first scroll, so it moves only once, by one 16-pixel row: y 83
    // becomes 67.
    EXPECT_EQ(device.screen().pixel(100, 16 * 4 + 3), 4); // graphics moved up
    EXPECT_EQ(device.screen().pixel(100, 16 * 5 + 3), 0);
    expectCursor(29, 1);
}

TEST_F(ConsoleTest, RowThirtyBelowTheWindowScrollsTheWindowAndStays) {
    device.setTextWindow(1, 28);
    device.setCursor(28, 1);
    device.printLine("x"); // scrolls rows 1..28; row 28 blank
    device.setCursor(5, 1);
    device.printLine("five");
    device.setCursor(30, 1);
    device.printLine("menu");
    // The line end on row 30 scrolled rows 1 to 28, taking "five" from row 5 to 4, while "menu"
    // stayed put and the cursor came back to the window's bottom row.
    EXPECT_EQ(rowText(4, 1, 4), "five");
    EXPECT_EQ(rowText(30, 1, 4), "menu");
    expectCursor(28, 1);

    device.setTextWindow(1, 30);
    device.setCursor(29, 1);
    device.printLine("a");
    expectCursor(30, 1); // row 30 inside the window: no scroll
    EXPECT_EQ(rowText(30, 1, 4), "menu");
}

TEST_F(ConsoleTest, SingleRowWindowJustClearsThatRow) {
    device.setCursor(7, 1);
    device.printLine("keep");
    device.setCursor(8, 1);
    device.printLine("gone");
    // With one row there is nothing to move up, so the line end after "new" only blanks row 8. Row
    // 7 must not receive the text scrolled out.
    device.setTextWindow(8, 8);
    device.setCursor(8, 1);
    device.printLine("new");
    EXPECT_TRUE(rowBlank(8));
    EXPECT_EQ(rowText(7, 1, 4), "keep");
}

TEST_F(ConsoleTest, ClearsFillWithBackgroundAndPlaceTheCursor) {
    device.setTextWindow(3, 10);
    device.setCursor(30, 1);
    // Written without a line end, because a line end on row 30 would scroll the window.
    console().outputCharacter('m');
    device.setCursor(5, 5);
    device.printLine("text");
    device.setCursor(7, 7);

    device.clearScreen(ClearMode::textWindow);
    expectCursor(3, 1);
    EXPECT_TRUE(rowBlank(5));
    EXPECT_EQ(cellChar(30, 1), 'm'); // outside the window

    device.setCursor(6, 6);
    device.clearScreen(ClearMode::viewport);
    expectCursor(6, 6); // the viewport clear leaves the cursor
    EXPECT_TRUE(rowBlank(30));
    // The viewport clear also puts the graphics pen at the centre of the 640 by 480 screen.
    EXPECT_EQ(device.graphics().pen().x, 320);
    EXPECT_EQ(device.graphics().pen().y, 240);

    device.screen().fillRect(0, 0, 639, 479, 6);
    device.setCursor(6, 6);
    device.clearScreen(ClearMode::screen);
    // Unlike the viewport clear, this one sends the cursor to the first row of the text window,
    // here row 3, not to row 1.
    expectCursor(3, 1);
    EXPECT_EQ(device.screen().pixel(639, 479), 0);

    device.screen().fillRect(0, 0, 639, 479, 6);
    device.clearScreen(ClearMode::automatic);
    // Pixel (0, 0) lies in row 1, above the window of rows 3 to 10, so the automatic mode must
    // clear more than the text window here.
    EXPECT_EQ(device.screen().pixel(0, 0), 0);
}

TEST_F(ConsoleTest, PaletteChangesRecolourAtOnce) {
    device.setPalette(0, 0, 0, 40);
    EXPECT_EQ(device.screen().paletteEntry(0), (Rgb6{0, 0, 40}));
    // Setting the mode again undoes palette changes: entry 0 goes from blue 40 back to black.
    device.setScreenMode();
    EXPECT_EQ(device.screen().paletteEntry(0), (Rgb6{0, 0, 0}));
    EXPECT_EQ(device.screen().paletteEntry(14), (Rgb6{63, 63, 21}));
}

TEST_F(ConsoleTest, BadArgumentsAreIllegalFunctionCalls) {
    device.setTextWindow(1, 28);
    // Gives true only for a RuntimeFailure with exactly this message. A call that returns normally
    // gives false, and any other exception type escapes and fails the test.
    const auto illegal = [](auto call) {
        try {
            call();
            return false;
        } catch (const RuntimeFailure& e) {
            return std::string(e.what()) == kIllegalFunctionCall;
        }
    };
    // Row 29 is refused only because the window ends at 28; the same call succeeds at the end of
    // the test, once the window reaches row 30.
    EXPECT_TRUE(illegal([&] { device.setCursor(29, 1); }));
    EXPECT_TRUE(illegal([&] { device.setCursor(5, 0); }));
    EXPECT_TRUE(illegal([&] { device.setCursor(5, 81); }));
    EXPECT_TRUE(illegal([&] { device.setTextWindow(5, 4); }));
    EXPECT_TRUE(illegal([&] { device.setTextWindow(0, 4); }));
    EXPECT_TRUE(illegal([&] { device.setTextWindow(1, 31); }));
    EXPECT_TRUE(illegal([&] { device.setTextColour(16); }));
    EXPECT_TRUE(illegal([&] { device.setTextColour(-1); }));
    EXPECT_TRUE(illegal([&] { device.setPalette(16, 0, 0, 0); }));
    // Colour components have six bits, so 63 is the highest value accepted.
    EXPECT_TRUE(illegal([&] { device.setPalette(0, 64, 0, 0); }));
    EXPECT_TRUE(illegal([&] { device.setPalette(0, 0, 0, -1); }));
    EXPECT_TRUE(illegal([&] { device.clearScreen(static_cast<ClearMode>(7)); }));
    // The remaining calls must not throw; an exception here would fail the test.
    device.setCursor(30, 80); // row 30 is always accepted
    device.setTextWindow(1, 30);
    device.setCursor(29, 1);
}

} // namespace
} // namespace vorb
