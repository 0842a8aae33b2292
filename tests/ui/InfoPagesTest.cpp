// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "ui/InfoPages.h"

#include "base/Version.h"
#include "device/ScreenDevice.h"
#include "support/Comparison.h"
#include "support/ScriptedPlatform.h"
#include "ui/ScreenReading.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vorb {
namespace {

using test::character;
using test::extended;
using test::rowBlank;
using test::rowText;
using test::textAt;

// Feeds scripted keys to the program and compares the screen left at the end with the expected
// text and colour of each information page. The page tables serve twice: expectPage checks every
// row against them, and shownScreen uses their headings to tell which page is up. Most tests start
// from the main screen with F1, each run on its own. The last one calls showInformationPages
// directly on a device, to see what it leaves behind before a main screen is drawn over it.
struct FixedRow {
    int row;
    std::string text;
};

// Filled by position, in the order fixed, freeFirst, freeLast, number. The first entry of fixed
// must be the row 2 heading, because shownScreen compares that row with it. A row that is neither
// listed nor free is expected to be blank.
struct ExpectedPage {
    std::vector<FixedRow> fixed;
    // Both ends are included, and a first row greater than the last means there are none, as with
    // 0 and -1 on page 2.
    int freeFirst, freeLast; // rows whose text is the program's own note
    // On page 1, row 5 is still colour 3 and row 6 is already 7; on the other pages every row is
    // 7.
    int colourOf(int row) const { return number == 1 && row <= 5 ? 3 : 7; }
    int number;
};

const ExpectedPage kPage1{
    {
        {2, "    ****   Information of vorb  program   ****"},
        {6, "    This program is for calculating a three element section, which can"},
        {7, "    be regarded as a filter or a matching circuit."},
        {8, "    For lowpass the pi-circuit and for highpass the Y-circuit are"},
        {9, "    calculated."},
        {12, "    Input values:"},
        {14, "    key:"},
        {16, "    <f>         fo, operating frequency"},
        {17, "    <x>         fx, a freq. of interest for attenuation and match"},
        {18, "    <1>         R1, termination, high side"},
        {19, "    <2>         R2, termination, low side"},
        {20, "    <q>         Q1, working Q for the high impedance end"},
        {22, "    Terminations are resistive. They can be equal or R1 > R2."},
        {24, "    The program calculates component values for the given operating"},
        {25, "    frequency fo."},
        {26, "    Attenuation is calculated at some harmonic frequencies and also"},
        {27, "    at fx, which can be given freely."},
        {29, "                                                  (esc. out, spacebar more)"},
    },
    4,
    4,
    1,
};

const ExpectedPage kPage2{
    {
        {2, "    fx can also be tuned by <- and -> keys.  Up/Down changes the increment."},
        {4, "    Q can be tuned by PgUp/PgDn keys.  Ins/Del changes the increment."},
        {6, "    Giving bare <enter> for fx makes fx=fo."},
        {11, "                                                (esc. out   spacebar more)"},
    },
    0,
    -1,
    2,
};

const ExpectedPage kPage3{
    {
        {2, "             ****         A note to the user           ****"},
        {26, "                                        (esc. out   spacebar back)"},
    },
    3,
    25,
    3,
};

// Goes through all 30 rows. Colour is checked on each of them, free rows included, but the wording
// only outside the free range.
void expectPage(const Screen& s, const ExpectedPage& page) {
    // A page without free rows has no note to look for, so it starts out satisfied. Otherwise a
    // single free row that is not blank is enough.
    bool noteShown = page.freeFirst > page.freeLast;
    for (int row = 1; row <= 30; ++row) {
        SCOPED_TRACE("page " + std::to_string(page.number) + " row " + std::to_string(row));
        EXPECT_TRUE(test::cellsInColour(s, row, 1, 80, page.colourOf(row)));
        if (row >= page.freeFirst && row <= page.freeLast) {
            noteShown = noteShown || !rowBlank(s, row);
            continue;
        }
        // Stays empty when no entry has this row, and the resize below then turns it into 80
        // blanks. Listed texts are padded the same way, so stray characters to the right of a text
        // fail too.
        std::string expected;
        for (const FixedRow& fixed : page.fixed) {
            if (fixed.row == row) expected = fixed.text;
        }
        expected.resize(80, ' ');
        EXPECT_EQ(rowText(s, row), expected);
    }
    EXPECT_TRUE(noteShown) << "page " << page.number;
}

const KeyEvent kSpace = character(' ');
const KeyEvent kPgDn = extended(scan::PgDn);
const KeyEvent kEsc = character('\x1B');
const KeyEvent kF1 = extended(scan::F1);

TEST(InfoPagesTest, EachPageShowsItsTextsInItsColoursAndRows) {
    expectPage(test::run({kF1})->screen(), kPage1);
    expectPage(test::run({kF1, kSpace})->screen(), kPage2);
    expectPage(test::run({kF1, kSpace, kSpace})->screen(), kPage3);
}

// The credit line names this build's version; the note says the source is
// MIT-licensed and the program, font included, goes under the GPL version 2.
TEST(InfoPagesTest, TheCreditLineNamesTheVersionAndTheNoteBothLicences) {
    // Row 4 is the free row of page 1, which expectPage only requires not to be blank.
    const std::string credit = rowText(test::run({kF1})->screen(), 4);
    EXPECT_NE(credit.find(std::string("Vorb ") + kVersion + ","), std::string::npos) << credit;

    const auto page3 = test::run({kF1, kSpace, kSpace});
    std::string note;
    // Drops the four columns of left margin and adds a blank, so that the last word of one row
    // cannot run into the first of the next.
    for (int row = 3; row <= 25; ++row)
        note += rowText(page3->screen(), row).substr(4) + " ";
    std::string collapsed; // the note's words with one blank between them
    for (char ch : note) {
        // A blank is kept only after a character that is not one, which also drops leading blanks.
        // A phrase broken across two rows is thus still found.
        if (ch != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += ch;
    }
    for (const char* part : {"MIT licence", "VGA font", "GNU General Public License version 2"}) {
        EXPECT_NE(collapsed.find(part), std::string::npos) << part << " in: " << collapsed;
    }
}

const std::string kMenuStart = "    < F1 > info";

// 1 to 3 for a page, 0 for the main screen, -1 for anything else.
int shownScreen(const Screen& s) {
    const std::string heading = rowText(s, 2);
    for (const ExpectedPage* page : {&kPage1, &kPage2, &kPage3}) {
        // A prefix is compared because the row read back is padded to 80 columns.
        if (heading.starts_with(page->fixed.front().text)) return page->number;
    }
    // The menu on row 30 marks the main screen; its first 15 columns are exactly the length of
    // kMenuStart.
    return textAt(s, 30, 1, 15) == kMenuStart ? 0 : -1;
}

struct PageKeyCase {
    const char* what;
    std::vector<KeyEvent> keys; // after F1
    // A value as shownScreen returns it.
    int shown;
};

TEST(InfoPagesTest, PageKeysTurnLeaveOrAreIgnored) {
    const KeyEvent q = character('Q');
    // Case matters here: small a and q are ignored, while capital A leaves and capital Q turns
    // pages 2 and 3.
    const std::vector<KeyEvent> others = {
        character('a'),     character('q'),     character('x'),       character('\r'), kF1,
        extended(scan::F9), extended(scan::Up), extended(scan::PgUp), KeyEvent::bare()};
    // If an ignored key stayed in the queue, the space behind it would never be read and page 1
    // would remain. Reaching page 2 shows that all nine were consumed.
    std::vector<KeyEvent> othersThenSpace = others;
    othersThenSpace.push_back(kSpace);
    // Page 1 turns on space alone, pages 2 and 3 on PgDn and Q as well, and page 3 goes back to
    // page 1. For example space, PgDn, Q runs 1, 2, 3, 1.
    const std::vector<PageKeyCase> cases = {
        {"space turns page 1", {kSpace}, 2},
        {"PgDn does not turn page 1", {kPgDn}, 1},
        {"Q does not turn page 1", {q}, 1},
        {"space still turns after PgDn", {kPgDn, kSpace}, 2},
        {"PgDn turns page 2", {kSpace, kPgDn}, 3},
        {"Q turns page 2", {kSpace, q}, 3},
        {"space turns page 2", {kSpace, kSpace}, 3},
        {"space turns page 3 back", {kSpace, kSpace, kSpace}, 1},
        {"PgDn turns page 3 back", {kSpace, kSpace, kPgDn}, 1},
        {"Q turns page 3 back", {kSpace, kPgDn, q}, 1},
        {"back on page 1 it turns again", {kSpace, kSpace, kSpace, kSpace}, 2},
        {"other keys are ignored", others, 1},
        {"and taken out of the queue", othersThenSpace, 2},
        {"Esc on page 1", {kEsc}, 0},
        {"Esc on page 2", {kSpace, kEsc}, 0},
        {"Esc on page 3", {kSpace, kSpace, kEsc}, 0},
        {"F7 on page 1", {extended(scan::F7)}, 0},
        {"F7 on page 2", {kSpace, extended(scan::F7)}, 0},
        {"A on page 3", {kSpace, kSpace, character('A')}, 0},
        {"each visit starts at page 1", {kSpace, kEsc, kF1}, 1},
    };
    for (const PageKeyCase& c : cases) {
        std::vector<KeyEvent> keys = {kF1};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        auto r = test::run(keys);
        EXPECT_EQ(shownScreen(r->screen()), c.shown) << c.what;
        // No exit status means the program is still running, which matters most for F7, since on
        // the main screen that key ends it.
        EXPECT_FALSE(r->exitStatus()) << c.what;
    }
}

// Leaving redraws the main screen and F7 does not end the program.
TEST(InfoPagesTest, LeavingRedrawsTheMainScreen) {
    // A run without keys gives the main screen to compare with.
    auto fresh = test::run({});
    for (KeyEvent leaveKey : {kEsc, extended(scan::F7), character('A')}) {
        auto r = test::run({kF1, kSpace, leaveKey});
        EXPECT_FALSE(r->exitStatus());
        EXPECT_TRUE(test::sameScreen(r->screen(), fresh->screen()));
    }
    // The first F7 only leaves the page; the second reaches the main screen and ends the program
    // with status 0.
    EXPECT_EQ(test::run({kF1, extended(scan::F7), extended(scan::F7)})->exitStatus(), 0);
}

TEST(InfoPagesTest, ReturnsWithTheScreenClearedAndTheMainWindow) {
    test::ScriptedPlatform platform;
    ScreenDevice device(platform);
    device.setScreenMode();
    // The window expected back at the end, rows 1 to 28 of the 30.
    device.setTextWindow(1, 28);
    // Both keys are queued before the call, which returns only on a leaving key, so Esc has to
    // come last.
    platform.type(kSpace);
    platform.type(kEsc);
    showInformationPages(device);
    // Covers rows 29 and 30 too, which lie outside the text window.
    for (int row = 1; row <= 30; ++row)
        EXPECT_TRUE(rowBlank(device.screen(), row)) << "row " << row;
    EXPECT_EQ(device.console().windowTop(), 1);
    EXPECT_EQ(device.console().windowBottom(), 28);
    // Nothing left in the script shows that both keys were read.
    EXPECT_TRUE(platform.script.empty());
}

} // namespace
} // namespace vorb
