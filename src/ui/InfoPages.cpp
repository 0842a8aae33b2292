// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/InfoPages.h"

#include "base/Version.h"
#include "device/ScreenDevice.h"
#include "ui/Look.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vorb {

namespace {

// Shows pages of fixed text and lets keys turn them. showInformationPages opens the text window to
// the full screen and then loops: showPage clears and prints a page, awaitMove blocks until a key
// gives a move, and the move either leaves or becomes the next page's index. The pages and the
// keys are tables tied together by that index. The lines of a page must stand in ascending rows
// from kFirstRow on, since showPage matches them in a single pass and would never finish on a row
// it has already gone by.
struct PageLine {
    int row;
    std::string_view text;
};

// The credit line names the version this build is.
const std::string kCreditLine = std::string("    Vorb ") + kVersion +
                                ", written by the Vorb developers; its licence is on page 3.";

// Row 4 is a view into kCreditLine, so that string must be defined above this table: objects in
// one source file are initialised in the order of their definitions.
const PageLine kPage1[] = {
    {2, "    ****   Information of vorb  program   ****"},
    {4, kCreditLine},
    {6, "    This program is for calculating a three element section, which can"},
    {7, "    be regarded as a filter or a matching circuit."},
    {8, "    For lowpass the pi-circuit and for highpass the Y-circuit are "},
    {9, "    calculated."},
    {10, "    "},
    {12, "    Input values:"},
    {14, "    key:"},
    {16, "    <f>         fo, operating frequency"},
    {17, "    <x>         fx, a freq. of interest for attenuation and match"},
    {18, "    <1>         R1, termination, high side"},
    {19, "    <2>         R2, termination, low side"},
    {20, "    <q>         Q1, working Q for the high impedance end"},
    {22, "    Terminations are resistive. They can be equal or R1 > R2."},
    {24, "    The program calculates component values for the given operating "},
    {25, "    frequency fo. "},
    {26, "    Attenuation is calculated at some harmonic frequencies and also"},
    {27, "    at fx, which can be given freely."},
    {29, "                                                  (esc. out, spacebar more)"},
};

const PageLine kPage2[] = {
    {2, "    fx can also be tuned by <- and -> keys.  Up/Down changes the increment."},
    {4, "    Q can be tuned by PgUp/PgDn keys.  Ins/Del changes the increment."},
    {6, "    Giving bare <enter> for fx makes fx=fo."},
    {11, "                                                (esc. out   spacebar more)"},
};

const PageLine kPage3[] = {
    {2, "             ****         A note to the user           ****"},
    {4, "    Vorb's source is free software under the MIT licence. The program"},
    {5, "    itself has the standard VGA font compiled in, which is under the GNU"},
    {6, "    General Public License version 2, so copies of the program go under"},
    {7, "    that licence: you may use, copy and change them, as long as every"},
    {8, "    copy comes with the licence and with the way to its source. The"},
    {9, "    copyright file that comes with the program says which licence covers"},
    {10, "    which part."},
    {12, "    It comes without any warranty. Check its results before you build a"},
    {13, "    circuit from them: the values are for ideal, lossless parts, and real"},
    {14, "    parts and layouts differ."},
    {16, "    To report a fault, ask a question or suggest a change, write to the"},
    {17, "    makers through the project's home page and its issue tracker, both"},
    {18, "    listed in the README that comes with the program."},
    {26, "                                        (esc. out   spacebar back)"},
};

enum class PageClear { viewportThenScreen, automatic };

// The lines are only viewed, so the arrays behind them have to outlive the page. A bodyRow equal
// to kFirstRow puts the whole page in bodyColour, because the colour changes before the first line
// is printed.
struct InfoPage {
    PageClear clear;
    int headColour; // rows above bodyRow
    int bodyRow;
    int bodyColour;
    std::span<const PageLine> lines;
};

constexpr int kFirstRow = 2;

// The position here is the page index used by fromPage and pageIndex. Page 1 prints rows 2 to 5 in
// colour 3 and the rest in 7.
const std::array kPages = {
    InfoPage{PageClear::viewportThenScreen, 3, 6, 7, kPage1},
    InfoPage{PageClear::viewportThenScreen, 7, kFirstRow, 7, kPage2},
    // The viewport covers the whole screen, so this clear blanks it all too.
    InfoPage{PageClear::automatic, 7, kFirstRow, 7, kPage3},
};

// Where a key leads from each page; pollOn waits for the next key.
enum class Move { pollOn, leave, page1, page2, page3 };

// One key and its move from each page, indexed like kPages. The array takes its size from kPages;
// an entry left out would be pollOn, the enumerator with value 0, and the key would do nothing on
// that page.
struct PageKey {
    KeyTest test;
    int value;
    std::array<Move, std::tuple_size_v<decltype(kPages)>> fromPage;
};

constexpr std::array kPageKeys = {
    PageKey{KeyTest::byCode, control::Esc, {Move::leave, Move::leave, Move::leave}},
    PageKey{KeyTest::byCode, scan::F7, {Move::leave, Move::leave, Move::leave}},
    // The first page turns by the space bar alone.
    PageKey{KeyTest::byCode, scan::PgDn, {Move::pollOn, Move::page3, Move::page1}},
    PageKey{KeyTest::byText, ' ', {Move::page2, Move::page3, Move::page1}},
};

// The first matching row of the table decides. The space bar on page index 1 gives page3, and on
// index 2 it gives page1, so the pages go round.
Move moveFor(const KeyCode& key, std::size_t page) {
    for (const PageKey& pageKey : kPageKeys) {
        if (keyMatches(pageKey.test, pageKey.value, key)) return pageKey.fromPage[page];
    }
    // A key that is not in the table is ignored like one that has no move on this page.
    return Move::pollOn;
}

// Blocks on the keyboard rather than spinning: nothing happens between keys.
Move awaitMove(ScreenDevice& device, std::size_t page) {
    for (;;) {
        const Move move = moveFor(device.nextKey(), page);
        if (move != Move::pollOn) return move;
    }
}

// Works only while page1 to page3 are consecutive and in the order of kPages: page3 has the value
// 4 and page1 the value 2, which gives index 2. pollOn and leave come before page1 and must not
// get here, as their negative difference would turn into a huge index.
std::size_t pageIndex(Move move) {
    return static_cast<std::size_t>(static_cast<int>(move) - static_cast<int>(Move::page1));
}

void clearFor(ScreenDevice& device, PageClear clear) {
    if (clear == PageClear::automatic) {
        device.clearScreen(ClearMode::automatic);
        return;
    }
    device.clearScreen(ClearMode::viewport);
    device.clearScreen(ClearMode::screen);
}

// Every row from the first to the last line is printed in turn, blank rows
// as empty lines, so each line feed steps the cursor down one row.
void showPage(ScreenDevice& device, const InfoPage& page) {
    clearFor(device, page.clear);
    device.setCursor(kFirstRow, 1);
    device.setTextColour(page.headColour);
    auto line = page.lines.begin();
    // The loop ends after the last line, not at the bottom of the screen. On page 2 the lines at
    // rows 6 and 11 have four empty lines printed between them.
    for (int row = kFirstRow; line != page.lines.end(); ++row) {
        if (row == page.bodyRow) device.setTextColour(page.bodyColour);
        if (line->row == row) {
            device.printLine(line->text);
            ++line;
        } else {
            device.printLine("");
        }
    }
}

} // namespace

void showInformationPages(ScreenDevice& device) {
    // Page 1 has a line at row 29, below the main window's last row of 28, so the window is opened
    // to row 30 first.
    device.setTextWindow(look::kWindowTop, look::kFullWindowBottom);
    std::size_t page = 0;
    for (;;) {
        showPage(device, kPages[page]);
        const Move move = awaitMove(device, page);
        if (move == Move::leave) break;
        page = pageIndex(move);
    }
    // Leaving is the only way out of the loop, so the window is always narrowed again. The screen
    // is left blank; drawing the main screen anew is up to the caller.
    device.clearScreen(ClearMode::automatic);
    device.setTextWindow(look::kWindowTop, look::kMainWindowBottom);
}

} // namespace vorb
