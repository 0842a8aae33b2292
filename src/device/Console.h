// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The text console: an 80 x 30 grid of 8 x 16 cells over the screen, with a
// cursor, a text colour and a text window that limits scrolling.
#include <cstdint>
#include <string_view>

namespace vorb {

class Screen;
class Font;

class Console {
public:
    static constexpr int kRows = 30;
    static constexpr int kColumns = 80;

    Console(Screen& screen, const Font& font) : screen_(screen), font_(font) { reset(); }

    // Text state as after a mode set: window rows 1 to 29, cursor at (1, 1),
    // colour 15.
    void reset();

    void setPalette(int index, int red, int green, int blue);
    void setTextColour(int colour);
    // Blanks the rows of the text window; the cursor goes home.
    void clearTextWindow();
    // The cursor to the first column of the window's top row.
    void homeCursor();
    void setTextWindow(int top, int bottom);
    void setCursor(int row, int column);
    void printLine(std::string_view text);

    // Character output and line feed, the two steps every print is made of.
    void outputCharacter(std::uint8_t c);
    // outputCharacter for each character of the text in turn.
    void outputCharacters(std::string_view text);
    void lineFeed();

    // Paints one cell without touching the cursor (used for edit marks).
    void paintCell(int row, int column, std::uint8_t c, int colour);
    // Moves the cursor without the window check; column may be 81.
    void placeCursor(int row, int column);

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    int windowTop() const { return top_; }
    int windowBottom() const { return bottom_; }
    int textColour() const { return colour_; }

private:
    void scrollTextWindow();

    Screen& screen_;
    const Font& font_;
    int row_ = 1, column_ = 1;
    int top_ = 1, bottom_ = 29;
    int colour_ = 15;
};

} // namespace vorb
