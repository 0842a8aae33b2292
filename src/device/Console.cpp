// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/Console.h"

#include "base/RuntimeFailure.h"
#include "device/Font.h"
#include "device/Screen.h"

namespace vorb {

namespace {

// Keeps a text cursor, a colour and a scrolling window of rows, and paints characters into the
// Screen through them. Rows and columns count from 1, pixels from 0. The printing calls share the
// cursor and wrap through lineFeed, which scrolls the window when the cursor is on its bottom row.
constexpr int kCellHeight = Font::kGlyphHeight;

void require(bool condition) {
    if (!condition) throw RuntimeFailure(kIllegalFunctionCall);
}

} // namespace

void Console::reset() {
    row_ = 1;
    column_ = 1;
    top_ = 1;
    // The last row stays outside the window, so scrolling leaves it alone.
    bottom_ = kRows - 1;
    colour_ = 15;
}

void Console::setPalette(int index, int red, int green, int blue) {
    require(index >= 0 && index < Screen::kColours);
    // Checked before the casts below, which would wrap a value such as 256 to 0.
    for (int component : {red, green, blue})
        require(component >= 0 && component <= 63);
    screen_.setPaletteEntry(index,
                            Rgb6{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue)});
}

void Console::setTextColour(int colour) {
    require(colour >= 0 && colour < Screen::kColours);
    colour_ = colour;
}

void Console::clearTextWindow() {
    // Both corners are inclusive: the window ends one pixel above the row after bottom_.
    screen_.fillRect(0, (top_ - 1) * kCellHeight, Screen::kWidth - 1, bottom_ * kCellHeight - 1, 0);
    homeCursor();
}

void Console::homeCursor() {
    row_ = top_;
    column_ = 1;
}

void Console::setTextWindow(int top, int bottom) {
    require(1 <= top && top <= bottom && bottom <= kRows);
    top_ = top;
    bottom_ = bottom;
    row_ = top;
    column_ = 1;
}

void Console::setCursor(int row, int column) {
    require(column >= 1 && column <= kColumns);
    // The last row can be reached even when it lies outside the window.
    require((row >= top_ && row <= bottom_) || row == kRows);
    row_ = row;
    column_ = column;
}

void Console::printLine(std::string_view text) {
    // Text too long for the rest of the row starts on a new one: at column 75 there is room for 6
    // characters. At column 1 a new row would gain nothing.
    if (static_cast<int>(text.size()) > kColumns + 1 - column_ && column_ != 1) lineFeed();
    outputCharacters(text);
    lineFeed();
}

void Console::outputCharacter(std::uint8_t c) {
    // The wrap waits for the next character, so filling column 80 of the bottom row does not
    // scroll yet.
    if (column_ > kColumns) lineFeed();
    paintCell(row_, column_, c, colour_);
    ++column_;
}

void Console::outputCharacters(std::string_view text) {
    // A row's worth at a time; a character past column 80 first moves on.
    while (!text.empty()) {
        if (column_ > kColumns) lineFeed();
        // At least 1 after the wrap above, so each pass takes something off the text.
        const std::size_t room = static_cast<std::size_t>(kColumns + 1 - column_);
        const std::string_view part = text.substr(0, room);
        screen_.paintCells(row_, column_, font_, part, static_cast<std::uint8_t>(colour_));
        column_ += static_cast<int>(part.size());
        text.remove_prefix(part.size());
    }
}

void Console::lineFeed() {
    column_ = 1;
    // From the last row outside the window the cursor returns to the window's bottom row, which
    // then scrolls: with 25 rows and a window ending at 24, a feed on row 25 leaves it on row 24.
    if (row_ == kRows && bottom_ != kRows) row_ = bottom_;
    if (row_ == bottom_) {
        scrollTextWindow();
    } else {
        ++row_;
    }
}

void Console::paintCell(int row, int column, std::uint8_t c, int colour) {
    screen_.paintCell(row, column, font_, c, static_cast<std::uint8_t>(colour));
}

void Console::placeCursor(int row, int column) {
    row_ = row;
    column_ = column;
}

void Console::scrollTextWindow() {
    const int firstPixelRow = (top_ - 1) * kCellHeight;
    const int lastPixelRow = bottom_ * kCellHeight - 1;
    // The rows move before the bottom one is cleared; the other way round its text would be lost.
    screen_.moveRowsUp(firstPixelRow, lastPixelRow, kCellHeight);
    screen_.fillRect(0, lastPixelRow - kCellHeight + 1, Screen::kWidth - 1, lastPixelRow, 0);
}

} // namespace vorb
