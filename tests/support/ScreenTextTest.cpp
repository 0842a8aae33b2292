// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "support/ScreenText.h"

#include "device/Font.h"
#include "device/ScreenDevice.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace vorb::test {
namespace {

// Checks that text drawn as pixels reads back as the same characters and colours. Two of the tests
// paint with drawText, which copies glyphs from the VGA font without the console code and also
// writes colour 0 where a glyph has no pixel. The test between them prints through ScreenDevice on
// a headless platform instead, and reads its screen with the same functions.
void drawText(Screen& screen, int row, int column, std::string_view codes, std::uint8_t colour) {
    const Font& font = Font::vga();
    for (char code : codes) {
        const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool set = font.pixelSet(static_cast<std::uint8_t>(code), x, y);
                screen.setPixel(x0 + x, y0 + y, set ? colour : 0);
            }
        }
        ++column;
    }
}

TEST(ScreenText, ReadsPrintedTextAndItsColourBack) {
    Screen screen;
    // The text before the Ω is 16 characters long, which puts the Ω in column 17, where charAt
    // looks for it below.
    const std::string text = cp437("fo = 100 MHz, 5 \xCE\xA9 \xE2\x95\x90"); // Ω ═
    drawText(screen, 3, 75, "edge", 7);
    drawText(screen, 30, 1, text, 14);

    EXPECT_EQ(rowText(screen, 30), text + std::string(80 - text.size(), ' '));
    // "edge" fills columns 75 to 78, so six characters from 75 end exactly at column 80, the last
    // one allowed.
    EXPECT_EQ(textAt(screen, 3, 75, 6), "edge  ");
    EXPECT_EQ(charAt(screen, 30, 17), 234);
    EXPECT_EQ(colourAt(screen, 3, 77), 7);
    EXPECT_EQ(colourAt(screen, 30, 1), 14);
    EXPECT_EQ(colourAt(screen, 1, 1), 0);
    EXPECT_EQ(utf8FromCp437(textAt(screen, 30, 15, 3)), "5 \xCE\xA9");
}

TEST(ScreenText, ReadsWhatTheConsolePrints) {
    HeadlessPlatform platform{KeyScript{}};
    ScreenDevice device(platform);
    device.setScreenMode();
    device.setTextColour(14);
    device.setCursor(5, 10);
    const std::string text = cp437("Q1 = 2.5 \xCE\xA9");
    device.printLine(text);
    // Nine blanks before column 10, ten characters of text and 61 blanks make up the 80 columns.
    EXPECT_EQ(rowText(device.screen(), 5), std::string(9, ' ') + text + std::string(61, ' '));
    EXPECT_EQ(colourAt(device.screen(), 5, 10), 14);
    EXPECT_EQ(rowText(device.screen(), 6), std::string(80, ' '));
}

TEST(ScreenText, CellsThatHoldNoGlyphAreUnreadable) {
    Screen screen;
    drawText(screen, 2, 1, "AB", 7);
    // Text row 2 begins at y = 16, so this fills the top pixel line of the A's cell over its full
    // width.
    screen.fillRect(0, 16, 7, 16, 3); // a line across the top of the first cell
    // The lower half of the B in another colour: still a B, but of no one
    // colour.
    for (int y = 24; y < 32; ++y) {
        for (int x = 8; x < 16; ++x) {
            if (screen.pixel(x, y) != 0) screen.setPixel(x, y, 3);
        }
    }
    EXPECT_EQ(charAt(screen, 2, 1), std::nullopt);
    EXPECT_EQ(textAt(screen, 2, 1, 3), std::string{kUnreadable} + "B ");
    EXPECT_EQ(colourAt(screen, 2, 2), -1);
    EXPECT_EQ(utf8FromCp437(textAt(screen, 2, 1, 2)), std::string("\xEF\xBF\xBD") + "B");
    EXPECT_THROW(charAt(screen, 31, 1), std::out_of_range);
    EXPECT_THROW(textAt(screen, 1, 78, 4), std::out_of_range);
    // The euro sign, which code page 437 does not have.
    EXPECT_THROW(cp437("\xE2\x82\xAC"), std::invalid_argument);
}

} // namespace
} // namespace vorb::test
