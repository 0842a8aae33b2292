// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The line editor fed any keys at any place on the screen: the line it
// returns is the one its key table makes of the keys, with a bell wherever
// the table rings one; the cursor stays on the screen; and while the line
// does not scroll, the screen afterwards shows the line where it was typed
// and blanks where it reached, with every other cell as it was and no edit
// mark left behind.
#include "FuzzSupport.h"
#include "device/Font.h"
#include "device/LineEditor.h"
#include "device/ScreenDevice.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vorb;
using fuzz::check;

// The editor's keys, and a few it does not know, for the high bytes.
const KeyCode kSpecialKeys[] = {
    KeyCode::extended(scan::Left),
    KeyCode::extended(scan::Right),
    KeyCode::extended(scan::Home),
    KeyCode::extended(scan::End),
    KeyCode::extended(scan::CtrlEnd),
    KeyCode::extended(scan::CtrlLeft),
    KeyCode::extended(scan::CtrlRight),
    KeyCode::extended(scan::Ins),
    KeyCode::extended(scan::Del),
    KeyCode::extended(scan::Up),
    KeyCode::extended(scan::Down),
    KeyCode::extended(scan::PgUp),
    KeyCode::extended(scan::PgDn),
    KeyCode::extended(scan::F1),
    KeyCode::extended(scan::F12),
    KeyCode::extended(scan::CtrlHome),
    KeyCode::character(8),
    KeyCode::character(9),
    KeyCode::character(27),
    KeyCode::character(10),
};

// The line as the key table says it should come out.
class Model {
public:
    // False at Enter.
    bool press(const KeyCode& key) {
        if (key.length == 1) return character(key.bytes[0]);
        if (key.length == 2) extended(key.bytes[1]);
        return true;
    }

    std::string line;
    std::size_t position = 0;
    std::size_t longest = 0;
    int bells = 0;

private:
    bool character(std::uint8_t c) {
        switch (c) {
        case 13:
            return false;
        case 27:
        case 21:
            line.clear();
            position = 0;
            break;
        case 8:
            backspace();
            break;
        case 29:
            left();
            break;
        case 28:
            right();
            break;
        case 11:
            position = 0;
            break;
        case 14:
            position = line.size();
            break;
        case 5:
            line.resize(position);
            break;
        case 2:
            previousWord();
            break;
        case 6:
            nextWord();
            break;
        case 18:
            insert = !insert;
            break;
        case 9:
            tab();
            break;
        default:
            if (c >= 32) type(c);
            break;
        }
        return true;
    }
    void extended(std::uint8_t code) {
        switch (code) {
        case scan::Left:
            left();
            break;
        case scan::Right:
            right();
            break;
        case scan::Home:
            position = 0;
            break;
        case scan::End:
            position = line.size();
            break;
        case scan::CtrlEnd:
            line.resize(position);
            break;
        case scan::CtrlLeft:
            previousWord();
            break;
        case scan::CtrlRight:
            nextWord();
            break;
        case scan::Ins:
            insert = !insert;
            break;
        case scan::Del:
            if (position < line.size()) line.erase(position, 1);
            break;
        case scan::Up:
        case scan::Down:
        case scan::PgUp:
        case scan::PgDn:
            ++bells;
            break;
        default:
            break;
        }
    }
    bool type(std::uint8_t c) {
        if (!insert && position < line.size()) {
            line[position++] = static_cast<char>(c);
            return true;
        }
        if (line.size() >= LineEditor::kMaxLength) {
            ++bells;
            return false;
        }
        line.insert(position++, 1, static_cast<char>(c));
        longest = std::max(longest, line.size());
        return true;
    }
    void backspace() {
        if (position > 0) {
            line.erase(--position, 1);
        } else if (!line.empty()) {
            line.erase(0, 1);
        }
    }
    void left() {
        if (position > 0) --position;
    }
    void right() {
        if (position < line.size()) {
            ++position;
        } else {
            type(' ');
        }
    }
    void tab() {
        for (std::size_t n = 8 - position % 8; n > 0; --n)
            if (!type(' ')) return;
    }
    static bool isWord(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }
    void previousWord() {
        while (position > 0 && !isWord(line[position - 1]))
            --position;
        while (position > 0 && isWord(line[position - 1]))
            --position;
    }
    void nextWord() {
        while (position < line.size() && isWord(line[position]))
            ++position;
        while (position < line.size() && !isWord(line[position]))
            ++position;
    }

    bool insert = false;
};

using Cells = std::vector<std::uint8_t>; // the pixels of the screen

VORB_FUZZ_UNTRACED bool cellMatches(const std::uint8_t* now, const std::uint8_t* before, int row,
                                    int column, const std::uint8_t* glyph, std::uint8_t ink) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int i = ((row - 1) * 16 + y) * Screen::kWidth + (column - 1) * 8 + x;
            const std::uint8_t want = glyph ? ((glyph[y] >> (7 - x)) & 1 ? ink : 0) : before[i];
            if (now[i] != want) return false;
        }
    }
    return true;
}

struct Cell {
    int row, column;
};

// Where position p of a line started at (row, column) lies while nothing
// scrolls: it wraps at column 80 like printed text.
Cell cellOf(int row, int column, std::size_t p) {
    const std::size_t offset = static_cast<std::size_t>(column) - 1 + p;
    return {row + static_cast<int>(offset / 80), static_cast<int>(offset % 80) + 1};
}

// The cell shows the character in the colour, or without one, what it held
// before.
void expectCell(const Screen& screen, const Cells& before, Cell cell, std::optional<std::uint8_t> c,
                int colour) {
    const std::uint8_t* glyph = c ? Font::vga().glyph(*c).data() : nullptr;
    if (!cellMatches(screen.pixels(), before.data(), cell.row, cell.column, glyph,
                     static_cast<std::uint8_t>(colour)))
        fuzz::fail("cell " + std::to_string(cell.row) + "," + std::to_string(cell.column) +
                   " is wrong");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    fuzz::Bytes bytes(data, size);
    test::ScriptedPlatform platform;
    fuzz::failAfterTheScript(platform);
    ScreenDevice device(platform);
    device.setScreenMode();
    const int top = bytes.inRange(1, 30);
    const int bottom = bytes.inRange(top, 30);
    device.setTextWindow(top, bottom);
    const int colour = bytes.inRange(0, 15);
    device.setTextColour(colour);
    const int startRow = bytes.inRange(1, 30);
    const int startColumn = bytes.inRange(1, 81);
    Console& console = device.console();
    // Something to overwrite around the line, so a stray blank or mark shows.
    for (int r = std::max(1, startRow - 1); r <= std::min(30, startRow + 4); ++r)
        for (int c = 1; c <= 80; ++c)
            console.paintCell(r, c, static_cast<std::uint8_t>(r * 7 + c), (r + c) % 16);
    console.placeCursor(startRow, startColumn);
    const Screen& screen = device.screen();
    const Cells before(screen.pixels(), screen.pixels() + Screen::kWidth * Screen::kHeight);

    Model model;
    for (bool editing = true; editing && !bytes.empty();) {
        const std::uint8_t b = bytes.byte();
        KeyCode key = KeyCode::character(b);
        if (b >= 0xE0) {
            key = kSpecialKeys[(b - 0xE0) % std::size(kSpecialKeys)];
        } else if (b >= 0xC0) {
            const std::uint8_t next = bytes.byte();
            key = b & 1 ? KeyCode::extended(next) : KeyCode::character(next);
        }
        platform.press(key);
        editing = model.press(key);
    }
    if (platform.script.empty() || !(platform.script.back().code == KeyCode::character(13)))
        platform.press(KeyCode::character(13));

    const std::string line = LineEditor(console, device.keyboard(), device.screen()).edit();
    check(line == model.line, "the line differs from the key table's");
    check(platform.bells == model.bells, "bells differ");
    check(platform.script.empty(), "keys left after Enter");
    check(console.cursorRow() >= 1 && console.cursorRow() <= 30 && console.cursorColumn() >= 1 &&
              console.cursorColumn() <= 81,
          "cursor off the screen");

    // Nothing scrolled: the line's last row, and so its closing line feed,
    // stays above the window's bottom row.
    const int lastRow = cellOf(startRow, startColumn, model.longest).row;
    if (startRow < top || lastRow >= bottom) return 0;
    const int endRow = line.empty() ? startRow : cellOf(startRow, startColumn, line.size() - 1).row;
    check(console.cursorRow() == endRow + 1 && console.cursorColumn() == 1,
          "the cursor is not below the line");
    for (std::size_t p = 0; p <= model.longest; ++p) {
        const Cell cell = cellOf(startRow, startColumn, p);
        if (cell.row > 30) break;
        std::optional<std::uint8_t> c;
        if (p < line.size()) {
            c = static_cast<std::uint8_t>(line[p]);
        } else if (p < model.longest) {
            c = ' ';
        }
        expectCell(screen, before, cell, c, colour);
    }
    // Every other cell as it was.
    for (int r = 1; r <= 30; ++r) {
        for (int col = 1; col <= 80; ++col) {
            const std::size_t offset = static_cast<std::size_t>(r - startRow) * 80 +
                                       static_cast<std::size_t>(col) -
                                       static_cast<std::size_t>(startColumn);
            if (r >= startRow && (r > startRow || col >= startColumn) && offset <= model.longest)
                continue;
            expectCell(screen, before, {r, col}, std::nullopt, colour);
        }
    }
    return 0;
}
