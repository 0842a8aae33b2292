// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/MenuFrame.h"

#include "device/ScreenDevice.h"
#include "support/Comparison.h"
#include "support/ScriptedPlatform.h"
#include "ui/ScreenReading.h"

#include <gtest/gtest.h>
#include <string>

namespace vorb {
namespace {

using test::character;
using test::extended;
using test::rowBlank;
using test::rowText;
using test::textAt;

// These are 77 characters, which leaves the last three of the 80 columns blank. The row 30 checks
// either add those spaces or read only 77 cells.
const std::string kMenuLine =
    "    < F1 > info   < F2 > keys                          < F7 > exit      QUARV";
const std::string kLightShade(1, '\xB0');

std::string repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

TEST(MenuFrameTest, FullRedrawShowsTheFrameInItsColours) {
    auto r = test::run({});
    const Screen& s = r->screen();

    EXPECT_EQ(rowText(s, 30), kMenuLine + "   ");
    // Blank cells pass cellsInColour, so on its own this would accept an empty row; the text check
    // before it rules that out.
    EXPECT_TRUE(test::cellsInColour(s, 30, 1, 80, 3));

    EXPECT_EQ(rowText(s, 29), std::string(80, '_'));
    EXPECT_TRUE(test::cellsInColour(s, 29, 1, 80, 14));

    // The 23 shaded cells, the 6 of the title and 51 more make up the 80 columns. The colour
    // checks below split the row at the same places.
    EXPECT_EQ(rowText(s, 1), repeat(kLightShade, 23) + " Vorb " + repeat(kLightShade, 51));
    EXPECT_TRUE(test::cellsInColour(s, 1, 1, 23, 14));
    EXPECT_TRUE(test::cellsInColour(s, 1, 24, 6, 3));
    EXPECT_TRUE(test::cellsInColour(s, 1, 30, 51, 14));

    EXPECT_EQ(textAt(s, 2, 24, 6), " ---- ");
    EXPECT_TRUE(test::cellsInColour(s, 2, 24, 6, 7));

    EXPECT_EQ(r->device().console().windowTop(), 1);
    EXPECT_EQ(r->device().console().windowBottom(), 28);
}

TEST(MenuFrameTest, LeavesTheMainWindowSoTheFrameRowsNeverScroll) {
    test::ScriptedPlatform platform;
    ScreenDevice device(platform);
    device.setScreenMode(); // window rows 1 to 29, as right after start-up
    drawMenuFrame(device);
    EXPECT_EQ(device.console().windowBottom(), 28);
    EXPECT_EQ(device.console().textColour(), 7);

    device.setCursor(28, 1);
    // The x lands on row 28, the last of the window, and the line end then pushes it up to row 27,
    // which is why row 28 comes out blank.
    device.printLine("x"); // scrolls rows 1 to 28 only
    const Screen& s = device.screen();
    EXPECT_EQ(textAt(s, 1, 23, 8), "  ----  "); // the underline moved up
    EXPECT_TRUE(rowBlank(s, 28));
    EXPECT_EQ(rowText(s, 29), std::string(80, '_'));
    EXPECT_EQ(textAt(s, 30, 1, 77), kMenuLine);
}

struct MarkerPlace {
    int row;
    int column;
    const char* text;
};

// Key markers appear in magenta and a second F2 changes nothing.
TEST(MenuFrameTest, KeyMarkersInMagenta) {
    auto once = test::run({extended(scan::F2)});
    const Screen& s = once->screen();
    for (const MarkerPlace& m :
         {MarkerPlace{8, 5, "<1>"}, MarkerPlace{8, 36, "<2>"}, MarkerPlace{11, 5, "<q>"},
          MarkerPlace{14, 2, "<f>"}, MarkerPlace{18, 2, "<x>"}}) {
        EXPECT_EQ(textAt(s, m.row, m.column, 3), m.text) << m.text;
        EXPECT_TRUE(test::cellsInColour(s, m.row, m.column, 3, 5)) << m.text;
    }
    EXPECT_EQ(once->device().console().textColour(), 7);
    EXPECT_FALSE(once->exitStatus());

    auto twice = test::run({extended(scan::F2), extended(scan::F2)});
    EXPECT_TRUE(test::sameScreen(twice->screen(), s));
}

// With F2's markers on the main screen there is something to see move.
TEST(CleanScreenTest, BlanksTheFrameAndMovesTheMainScreenUpOneRow) {
    auto before = test::run({extended(scan::F2)});
    auto clean = test::run({extended(scan::F2), extended(scan::F9)});
    const Screen& a = before->screen();
    const Screen& b = clean->screen();

    // Blank pixels have colour number 0 whatever that colour looks like, so the black background
    // shows only in the palette. On the normal screen entry 0 is {0, 0, 40}.
    EXPECT_EQ(b.paletteEntry(0), (Rgb6{0, 0, 0}));
    // Row 1 has to be blank too: a plain scroll would have brought the title's underline up from
    // row 2.
    for (int row : {1, 28, 29, 30})
        EXPECT_TRUE(rowBlank(b, row)) << "row " << row;
    bool shifted = true;
    // Pixel rows 16 to 431 are text rows 2 to 27, compared with the pixels one text row further
    // down in the run without F9. The loops stop at the first difference, so a mismatch gives one
    // message instead of thousands.
    for (int y = 16; y < 27 * 16 && shifted; ++y) {
        for (int x = 0; x < Screen::kWidth && shifted; ++x)
            shifted = b.pixel(x, y) == a.pixel(x, y + 16);
    }
    EXPECT_TRUE(shifted) << "rows 3 to 28 should show on rows 2 to 27";
    // Without F9 these markers stand on rows 8 and 18. Finding them here also shows that the
    // comparison above was not between blank areas.
    EXPECT_EQ(textAt(b, 7, 5, 3), "<1>");
    EXPECT_EQ(textAt(b, 17, 2, 3), "<x>");
    EXPECT_EQ(clean->device().console().textColour(), 7);
    EXPECT_EQ(clean->device().console().windowBottom(), 28);
}

TEST(CleanScreenTest, ShiftAloneEndsItWithNoKeyActedOn) {
    auto fresh = test::run({});
    // The bare event ends the wait but carries no key to act on, so the result has to equal a run
    // that got no keys at all.
    auto r = test::run({extended(scan::F9), KeyEvent::bare()});
    EXPECT_FALSE(r->exitStatus());
    EXPECT_TRUE(test::sameScreen(r->screen(), fresh->screen()));
    EXPECT_EQ(r->screen().palette(), fresh->screen().palette());
}

TEST(CleanScreenTest, TheEndingKeyIsReadByTheKeyLoopAfterTheRedraw) {
    // F2 ending the wait: the markers land on a redrawn screen, in its palette.
    auto markers = test::run({extended(scan::F2)});
    // This F2 ends the wait and is then handled as on the main screen. If the wait swallowed it,
    // the markers would be missing.
    auto r = test::run({extended(scan::F9), extended(scan::F2)});
    EXPECT_TRUE(test::sameScreen(r->screen(), markers->screen()));
    EXPECT_EQ(r->screen().palette(), markers->screen().palette());

    // F7 ending the wait: redraw, then save and exit.
    auto fresh = test::run({});
    // Both keys leave the program with status 0, and the restored frame and palette show that the
    // redraw came before the exit.
    for (KeyEvent exitKey : {extended(scan::F7), character('A')}) {
        auto e = test::run({extended(scan::F9), exitKey});
        EXPECT_EQ(e->exitStatus(), 0);
        EXPECT_TRUE(test::sameScreen(e->screen(), fresh->screen()));
        EXPECT_EQ(e->screen().paletteEntry(0), (Rgb6{0, 0, 40}));
    }
}

TEST(CleanScreenTest, FEndingItOpensTheFoPromptOnTheRedrawnScreen) {
    auto r = test::run({extended(scan::F9), character('f')});
    // The single f both ended the clean screen and opened this prompt.
    EXPECT_EQ(textAt(r->screen(), 15, 35, 13), "fo / MHz : ? ");
    EXPECT_TRUE(test::cellsInColour(r->screen(), 15, 35, 13, 14));
    EXPECT_EQ(textAt(r->screen(), 1, 24, 6), " Vorb "); // the frame is back
    EXPECT_EQ(r->screen().paletteEntry(0), (Rgb6{0, 0, 40}));
}

} // namespace
} // namespace vorb
