// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/LineEditor.h"

#include "device/ScreenDevice.h"
#include "support/Keys.h"
#include "support/ScreenText.h"
#include "support/ScriptedPlatform.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb {
namespace {

using namespace test;

// Runs the line editor on a scripted keyboard and checks the returned line, the bells, the screen
// cells and the cursor. Keys have to be queued before edit() is called, because the editor reads
// them from the platform as it runs. The editor draws through the same device that the helpers
// read back, so the tests compare what was returned with what is shown. Rows and columns count
// from 1.
class LineEditorTest : public ::testing::Test {
protected:
    LineEditorTest() { device.setScreenMode(); }

    // Edits a line with the keys, then Enter.
    std::string edit(const std::vector<Keys>& keys) {
        typeKeys(platform, keys);
        platform.type(enter);
        return editor().edit();
    }
    // Edits with the keys and stops there, edit mark still shown.
    void editWithoutEnter(const std::vector<Keys>& keys) {
        typeKeys(platform, keys);
        // With no Enter queued the editor asks for a key after the last one, and the exception
        // leaves the screen as it was at that moment.
        EXPECT_THROW(editor().edit(), NoMoreKeys);
    }
    // Each edit gets a new editor, so nothing held in the editor object passes from one edit to
    // the next; the screen and cursor do carry over.
    LineEditor editor() { return LineEditor(device.console(), device.keyboard(), device.screen()); }

    std::string row(int r, int column, int length) const {
        return textAt(device.screen(), r, column, length);
    }
    void expectCursor(int r, int column) {
        EXPECT_EQ(device.console().cursorRow(), r);
        EXPECT_EQ(device.console().cursorColumn(), column);
    }
    // Writes text into cells without a line feed.
    void paintText(int r, int column, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            device.console().paintCell(r, column + static_cast<int>(i),
                                       static_cast<std::uint8_t>(text[i]), 15);
    }
    // Copies the 8 by 16 pixels of one cell, row by row. Cell row 10, column 5 starts at pixel x
    // 32, y 144.
    std::array<std::uint8_t, 128> cellPixels(int r, int column) const {
        std::array<std::uint8_t, 128> pixels{};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                pixels[static_cast<std::size_t>(y * 8 + x)] =
                    device.screen().pixel((column - 1) * 8 + x, (r - 1) * 16 + y);
        return pixels;
    }

    // Declared before the device, which is constructed with it and is destroyed first.
    ScriptedPlatform platform;
    ScreenDevice device{platform};
};

// One run of the editor: the keys before Enter, and the line expected both as the result and on
// the screen. Cases that leave out the bell count expect silence.
struct EditCase {
    const char* what;
    std::vector<Keys> keys;
    std::string line;
    int bells = 0;
};

TEST_F(LineEditorTest, KeysEditTheLine) {
    const KeyEvent ctrlRightBracket = character(29), ctrlBackslash = character(28);
    // Positions count from the start of the line, not from the screen column: a tab after "1" adds
    // seven blanks to reach position 8, though the line starts in column 5. A word is a run of
    // letters or digits, so the point in "ab.cd" separates two words. In "Ins again overwrites", 3
    // is inserted before "12", then 4 replaces the 1, giving "342".
    const EditCase cases[] = {
        {"nothing typed", {}, ""},
        {"overwrite replaces", {"12", home, "3"}, "32"},
        {"Ins inserts", {"12", home, ins, "3"}, "312"},
        {"Ctrl+R inserts", {"12", home, ctrl('R'), "3"}, "312"},
        {"Ins again overwrites", {"12", home, ins, "3", ins, "4"}, "342"},
        {"Backspace deletes left", {"123", backspace}, "12"},
        {"Backspace at 0 deletes under", {"123", home, backspace}, "23"},
        {"Backspace on empty line", {backspace, "1"}, "1"},
        {"Del deletes under", {"123", left, del}, "12"},
        {"Del at the end", {"123", del}, "123"},
        {"Del at 0", {"123", home, del}, "23"},
        {"Left", {"123", left, left, "x"}, "1x3"},
        {"Ctrl+]", {"123", ctrlRightBracket, ctrlRightBracket, "x"}, "1x3"},
        {"Left stops at 0", {"1", left, left, "x"}, "x"},
        {"Right at the end appends a blank", {"1", right, "2"}, "1 2"},
        {"Ctrl+backslash appends too", {"1", ctrlBackslash, "2"}, "1 2"},
        {"Right inside", {"123", home, right, "x"}, "1x3"},
        {"Home, End", {"123", home, end, "4"}, "1234"},
        {"Ctrl+K, Ctrl+N", {"123", ctrl('K'), "x", ctrl('N'), "4"}, "x234"},
        {"Ctrl+End", {"12345", left, left, ctrlEnd}, "123"},
        {"Ctrl+E", {"12345", home, right, ctrl('E')}, "1"},
        {"Esc", {"123", esc, "4"}, "4"},
        {"Ctrl+U", {"123", ctrl('U'), "4"}, "4"},
        {"Ctrl+Left to this word", {"12 ab.cd", ctrlLeft, "X"}, "12 ab.Xd"},
        {"Ctrl+Left from inside", {"abc def", left, ctrlLeft, "X"}, "abc Xef"},
        {"Ctrl+Left twice", {"12 ab.cd", ctrlLeft, ctrlLeft, "X"}, "12 Xb.cd"},
        {"Ctrl+B to the first", {"12 ab.cd", ctrl('B'), ctrl('B'), ctrl('B'), "X"}, "X2 ab.cd"},
        {"Ctrl+B stops at 0", {"  12", ctrl('B'), ctrl('B'), "X"}, "X 12"},
        {"Ctrl+Right", {"12 ab.cd", home, ctrlRight, "X"}, "12 Xb.cd"},
        {"Ctrl+F twice", {"12 ab.cd", home, ctrl('F'), ctrl('F'), "X"}, "12 ab.Xd"},
        {"Ctrl+Right past the last", {"12 ab", home, ctrlRight, ctrlRight, "X"}, "12 abX"},
        {"Ctrl+Right from blanks", {"  ab", home, ctrlRight, "X"}, "  Xb"},
        {"Tab", {"1", tab, "x"}, "1       x"},
        {"Tab on a stop", {"12345678", tab, "x"}, "12345678        x"},
        {"Tab overwrites", {"abcdefghij", home, tab}, "        ij"},
        {"Tab inserts", {"abcdefghij", home, ins, tab, "x"}, "        xabcdefghij"},
        {"Ctrl+Enter ignored", {"1", character(10), "2"}, "12"},
        {"function keys ignored",
         {"1", extended(scan::F1), extended(scan::F2), extended(scan::F3), extended(scan::F4),
          extended(scan::F5), extended(scan::F6), extended(scan::F7), extended(scan::F8),
          extended(scan::F9), extended(scan::F10), extended(scan::F11), extended(scan::F12), "2"},
         "12"},
        {"other keys ignored",
         {"1", ctrl('A'), character(31), character(0), extended(scan::CtrlHome), extended(45), "2"},
         "12"},
        {"bell keys",
         {"1", extended(scan::Up), extended(scan::Down), extended(scan::PgUp), extended(scan::PgDn),
          "2"},
         "12",
         4},
        {"letters with editing-key codes are typed", {"KMGOS"}, "KMGOS"},
        {"code page characters are typed",
         {"\xF2"
          "5",
          character(127)},
         "\xF2"
         "5\x7F"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one device, so the screen, the bell count and the cursor are set again
        // for each.
        device.setScreenMode();
        platform.bells = 0;
        device.setCursor(10, 5);
        EXPECT_EQ(edit(c.keys), c.line);
        EXPECT_EQ(platform.bells, c.bells);
        // The extra cell shows that the edit mark is gone after the line.
        EXPECT_EQ(row(10, 5, static_cast<int>(c.line.size()) + 1), c.line + " ");
        // Enter ends in column 1 of the next row, not under the line's first column.
        expectCursor(11, 1);
    }
}

TEST_F(LineEditorTest, FullLineRingsTheBellAndStaysAsItIs) {
    // 255 characters is the longest line the editor takes.
    const std::string full(255, '7');
    device.setCursor(2, 1);
    typeKeys(platform, {full.c_str(), "8"}); // one too many
    platform.type(right);                    // would append a blank
    typeKeys(platform, {ins, home, "9"});    // would insert
    typeKeys(platform, {ins, "6"});          // overwriting still works
    platform.type(enter);
    // The refused 9 leaves the cursor at the start, so the 6 replaces the first character.
    EXPECT_EQ(editor().edit(), "6" + full.substr(1));
    // One bell each for the 8, the Right key and the inserted 9.
    EXPECT_EQ(platform.bells, 3);
    EXPECT_EQ(row(2, 1, 3), "677");
    EXPECT_EQ(row(5, 1, 16), std::string(15, '7') + " "); // 255 = 3 * 80 + 15
    expectCursor(6, 1);

    // A tab stops where the line is full, with one bell.
    device.setScreenMode();
    platform.bells = 0;
    device.setCursor(2, 1);
    const std::string almost(250, '1');
    // The next tab stop after 250 is 256, six blanks away, but just five fit. The refused 2 rings
    // the second bell.
    EXPECT_EQ(edit({almost.c_str(), tab, "2"}), almost + "     ");
    EXPECT_EQ(platform.bells, 2);
}

TEST_F(LineEditorTest, EditMarkShowsTheModeAndGivesBackTheCellUnderIt) {
    // Taken before any edit, as the reference for the cell where the mark will stand: two
    // characters typed from column 3 leave it in column 5.
    const std::array<std::uint8_t, 128> plainZ = [&] {
        paintText(10, 1, "ZZZZZZZZZZ");
        return cellPixels(10, 5);
    }();
    // Differs from the ink 15 of the painted letters, so pixels of the mark cannot pass for pixels
    // of the Z.
    device.setTextColour(14);
    // Expects the mark's colour from row markTop of the cell down and the untouched Z above it.
    const auto expectMark = [&](int markTop) {
        const auto pixels = cellPixels(10, 5);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const auto i = static_cast<std::size_t>(y * 8 + x);
                EXPECT_EQ(pixels[i], y >= markTop ? 14 : plainZ[i]) << "y " << y << " x " << x;
            }
    };

    device.setCursor(10, 3);
    editWithoutEnter({"12"});
    expectMark(14); // a bar under the cell in overwrite mode
    EXPECT_EQ(row(10, 3, 2), "12");

    // The edit before stopped with its mark still drawn, so the row is painted afresh.
    paintText(10, 1, "ZZZZZZZZZZ");
    device.setCursor(10, 3);
    editWithoutEnter({"12", ins});
    expectMark(8); // the lower half in insert mode

    paintText(10, 1, "ZZZZZZZZZZ");
    device.setCursor(10, 3);
    edit({"12", ins});
    // Enter has to put back the Z that was there before the edit, although it was never part of
    // the line.
    EXPECT_EQ(cellPixels(10, 5), plainZ);
    EXPECT_EQ(row(10, 1, 10), "ZZ12ZZZZZZ");

    paintText(10, 1, "ZZZZZZZZZZ");
    device.setCursor(10, 3);
    // Here the mark ends on the typed 1, which has to come back as well as the Z it covered
    // earlier.
    edit({"12", home});
    EXPECT_EQ(row(10, 1, 10), "ZZ12ZZZZZZ");
}

TEST_F(LineEditorTest, InsertionsAndDeletionsRedrawTheRestOfTheLine) {
    paintText(5, 1, std::string(20, 'Z'));
    device.setCursor(5, 10);
    // End moves the mark to column 15, outside the six cells read below.
    editWithoutEnter({"1234", home, ins, "x", end});
    EXPECT_EQ(row(5, 9, 6), "Zx1234");

    paintText(5, 1, std::string(20, 'Z'));
    device.setCursor(5, 10);
    // The mark stood in column 16 after typing. The four letters left fill columns 10 to 13,
    // columns 14 and 15 become blank, and the Z in column 16 returns.
    EXPECT_EQ(edit({"abcdef", home, del, del}), "cdef");
    EXPECT_EQ(row(5, 9, 9), "Zcdef  ZZ"); // freed cells blank, the one under the mark kept

    device.setCursor(6, 10);
    // Backspace removes the d, leaving the cursor on the e, and Ctrl+End then cuts "ef".
    EXPECT_EQ(edit({"abcdef", left, left, backspace, ctrlEnd}), "abc");
    EXPECT_EQ(row(6, 10, 7), "abc    ");

    device.setCursor(7, 10);
    EXPECT_EQ(edit({"abcdef", esc}), "");
    EXPECT_EQ(row(7, 10, 7), "       ");
}

TEST_F(LineEditorTest, LongLineWrapsAtColumn80) {
    device.setCursor(5, 70);
    // Row 5 has 11 cells from column 70 on. The inserted 0 pushes the K over the row end, so both
    // rows have to be redrawn.
    EXPECT_EQ(edit({"ABCDEFGHIJKLMNOPQRSTUVWXY", home, ins, "0"}), "0ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(row(5, 69, 12), " 0ABCDEFGHIJ");
    EXPECT_EQ(row(6, 1, 16), "KLMNOPQRSTUVWXY ");
    expectCursor(7, 1);

    // Deleting across the row end pulls the second row back.
    device.setCursor(10, 75);
    EXPECT_EQ(edit({"abcdefgh", home, del, del}), "cdefgh");
    EXPECT_EQ(row(10, 75, 6), "cdefgh");
    EXPECT_EQ(row(11, 1, 3), "   ");
    // The six letters left end exactly in column 80, and Enter still moves down just one row.
    expectCursor(11, 1);
}

// Line that reaches the bottom scrolls the window and keeps track of its rows.
TEST_F(LineEditorTest, LineAtTheBottomScrollsTheWindow) {
    paintText(29, 1, "keep");
    device.setCursor(29, 62);
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789ABCD"; // 40
    // Typing past column 80 scrolls the line's start from row 29 to row 28. Home and the insertion
    // have to use the new row, or the x would land in the wrong place.
    EXPECT_EQ(edit({typed.c_str(), home, ins, "x"}), "x" + typed);
    // One scroll while typing, one for the closing line feed.
    EXPECT_EQ(row(27, 1, 4), "keep");
    // Row 29 had 19 cells from column 62 on: the x and the first 18 typed characters.
    EXPECT_EQ(row(27, 61, 20), " x" + typed.substr(0, 18));
    EXPECT_EQ(row(28, 1, 23), typed.substr(18) + " ");
    EXPECT_EQ(row(29, 1, 80), std::string(80, ' '));
    expectCursor(29, 1);
}

TEST_F(LineEditorTest, LineEndingInColumn80ScrollsOnceLikePrintedText) {
    device.setCursor(29, 61);
    // Twenty characters fill columns 61 to 80. Moving on from the last cell and the closing line
    // feed must share one scroll, or the text would end on row 27.
    EXPECT_EQ(edit({"abcdefghijklmnopqrst"}), "abcdefghijklmnopqrst");
    EXPECT_EQ(row(28, 61, 20), "abcdefghijklmnopqrst");
    EXPECT_EQ(row(29, 1, 80), std::string(80, ' '));
    expectCursor(29, 1);
}

// Line starting on row 30 below the window goes on at the window bottom.
TEST_F(LineEditorTest, LineFromRow30GoesOnAtWindowBottom) {
    device.setTextWindow(1, 28);
    paintText(28, 1, "old");
    device.setCursor(30, 75);
    EXPECT_EQ(edit({"123456789"}), "123456789");
    EXPECT_EQ(row(30, 75, 6), "123456");
    // Two scrolls, one when the line enters the window and one for Enter, take "old" from row 28
    // to row 26. Row 30 lies outside the window and stays put.
    EXPECT_EQ(row(26, 1, 3), "old");
    EXPECT_EQ(row(27, 1, 4), "789 ");
    expectCursor(28, 1);

    // Ending in column 80 there: the window scrolls once, when the edit mark
    // moves to the window bottom, as the line feed after printing would.
    device.setCursor(30, 71);
    EXPECT_EQ(edit({"abcdefghij"}), "abcdefghij");
    EXPECT_EQ(row(30, 71, 10), "abcdefghij");
    // These digits were on row 27 before this edit, so row 26 means exactly one scroll.
    EXPECT_EQ(row(26, 1, 3), "789");
    EXPECT_EQ(row(28, 1, 80), std::string(80, ' '));
    expectCursor(28, 1);
}

} // namespace
} // namespace vorb
