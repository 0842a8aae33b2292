// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/LineEditor.h"

#include "device/Console.h"
#include "device/Font.h"
#include "device/KeyCode.h"
#include "device/Keyboard.h"
#include "device/Screen.h"

#include <algorithm>
#include <utility>

namespace vorb {

namespace {

constexpr int kCellWidth = Font::kGlyphWidth;
constexpr int kCellHeight = Font::kGlyphHeight;

// Edit marks, drawn over the cell in the text colour: an underline bar in
// overwrite mode, the lower half of the cell in insert mode.
constexpr int kOverwriteMarkTop = 14;
constexpr int kInsertMarkTop = 8;

bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

LineEditor::LineEditor(Console& console, Keyboard& keyboard, Screen& screen)
    : console_(console), keyboard_(keyboard), screen_(screen),
      startColumn_(console.cursorColumn()), bandRows_{console.cursorRow()} {}

LineEditor::Action LineEditor::actionFor(const KeyCode& key) {
    using enum Action;
    // Control characters not listed here, Ctrl+Enter (10) among them, and
    // extended keys not listed, the function keys among them, do nothing.
    static constexpr std::pair<std::uint8_t, Action> controlKeys[] = {
        {13, enter},       // Enter
        {27, erase},       // Esc
        {21, erase},       // Ctrl+U
        {8, backspace},    // Backspace
        {29, left},        // Ctrl+]
        {28, right},       // Ctrl+backslash
        {11, home},        // Ctrl+K
        {14, end},         // Ctrl+N
        {5, deleteToEnd},  // Ctrl+E
        {2, previousWord}, // Ctrl+B
        {6, nextWord},     // Ctrl+F
        {18, toggleMode},  // Ctrl+R
        {9, tab},          // Tab
    };
    static constexpr std::pair<std::uint8_t, Action> extendedKeys[] = {
        {scan::Left, left},           {scan::Right, right},
        {scan::Home, home},           {scan::End, end},
        {scan::CtrlEnd, deleteToEnd}, {scan::CtrlLeft, previousWord},
        {scan::CtrlRight, nextWord},  {scan::Ins, toggleMode},
        {scan::Del, deleteCharacter}, {scan::Up, bell},
        {scan::Down, bell},           {scan::PgUp, bell},
        {scan::PgDn, bell},
    };
    if (key.length == 1 && key.bytes[0] >= 32) return type;
    const auto find = [](const auto& table, std::uint8_t code) {
        for (const auto& [tableCode, action] : table)
            if (tableCode == code) return action;
        return ignore;
    };
    if (key.length == 1) return find(controlKeys, key.bytes[0]);
    if (key.length == 2) return find(extendedKeys, key.bytes[1]);
    return ignore;
}

std::string LineEditor::edit() {
    for (;;) {
        drawMark();
        const KeyCode key = keyboard_.nextKey();
        removeMark();
        const Action action = actionFor(key);
        if (action == Action::enter) break;
        apply(action, key.bytes[0]);
    }
    finish();
    return line_;
}

void LineEditor::apply(Action action, std::uint8_t character) {
    const std::size_t length = line_.size();
    switch (action) {
    case Action::ignore:
    case Action::enter:
        return;
    case Action::type:
        typeCharacter(character);
        return;
    case Action::erase:
        line_.clear();
        position_ = 0;
        redrawFrom(0, length);
        return;
    case Action::backspace:
        if (position_ > 0) {
            eraseAt(--position_);
        } else if (length > 0) {
            eraseAt(0);
        }
        return;
    case Action::deleteCharacter:
        if (position_ < length) eraseAt(position_);
        return;
    case Action::left:
        if (position_ > 0) --position_;
        return;
    case Action::right:
        if (position_ < length) {
            ++position_;
        } else {
            typeCharacter(' ');
        }
        return;
    case Action::home:
        position_ = 0;
        return;
    case Action::end:
        position_ = length;
        return;
    case Action::deleteToEnd:
        line_.resize(position_);
        redrawFrom(position_, length);
        return;
    case Action::previousWord:
        previousWord();
        return;
    case Action::nextWord:
        nextWord();
        return;
    case Action::toggleMode:
        insertMode_ = !insertMode_;
        return;
    case Action::tab:
        for (std::size_t blanks = 8 - position_ % 8; blanks > 0; --blanks)
            if (!typeCharacter(' ')) return;
        return;
    case Action::bell:
        keyboard_.bell();
        return;
    }
}

// False, with the bell, when the line is full.
bool LineEditor::typeCharacter(std::uint8_t c) {
    const std::size_t length = line_.size();
    const char ch = static_cast<char>(c);
    if (!insertMode_ && position_ < length) {
        line_[position_] = ch;
        paint(position_, c);
    } else if (length >= kMaxLength) {
        keyboard_.bell();
        return false;
    } else {
        line_.insert(position_, 1, ch);
        redrawFrom(position_, length);
    }
    ++position_;
    return true;
}

void LineEditor::eraseAt(std::size_t index) {
    const std::size_t length = line_.size();
    line_.erase(index, 1);
    redrawFrom(index, length);
}

// A word is a run of letters and digits. With no word before the edit
// position it goes to the start, with none after it to the end.
void LineEditor::previousWord() {
    std::size_t p = position_;
    while (p > 0 && !isWordCharacter(line_[p - 1]))
        --p;
    while (p > 0 && isWordCharacter(line_[p - 1]))
        --p;
    position_ = p;
}

void LineEditor::nextWord() {
    std::size_t p = position_;
    while (p < line_.size() && isWordCharacter(line_[p]))
        ++p;
    while (p < line_.size() && !isWordCharacter(line_[p]))
        ++p;
    position_ = p;
}

std::size_t LineEditor::bandOf(std::size_t position) const {
    return (static_cast<std::size_t>(startColumn_) - 1 + position) / Console::kColumns;
}

int LineEditor::columnOf(std::size_t position) const {
    return static_cast<int>((static_cast<std::size_t>(startColumn_) - 1 + position) %
                            Console::kColumns) +
           1;
}

int LineEditor::rowOf(std::size_t position) {
    const std::size_t band = bandOf(position);
    while (bandRows_.size() <= band)
        addBand();
    return bandRows_[band];
}

// The next band starts where a line feed from the last one goes. A line feed
// on the window's bottom row scrolls the window, and the bands on its rows
// move up with it. (From row 30 below the window the line feed scrolls too,
// but then the line has no band inside the window yet.)
void LineEditor::addBand() {
    const int last = bandRows_.back();
    const int top = console_.windowTop();
    const int bottom = console_.windowBottom();
    const bool scrolls = last == bottom;
    console_.placeCursor(last, 1);
    console_.lineFeed();
    if (scrolls) {
        for (int& row : bandRows_) {
            if (row == top) {
                row = 0;
            } else if (row > top && row <= bottom) {
                --row;
            }
        }
    }
    bandRows_.push_back(console_.cursorRow());
}

// Shows the line from the position on; cells that the line no longer
// reaches become blank.
void LineEditor::redrawFrom(std::size_t position, std::size_t oldLength) {
    const std::size_t length = line_.size();
    for (std::size_t p = position; p < std::max(length, oldLength); ++p)
        paint(p, p < length ? static_cast<std::uint8_t>(line_[p]) : ' ');
}

void LineEditor::paint(std::size_t position, std::uint8_t c) {
    const int row = rowOf(position);
    if (row != 0) console_.paintCell(row, columnOf(position), c, console_.textColour());
}

void LineEditor::drawMark() {
    markRow_ = rowOf(position_);
    markColumn_ = columnOf(position_);
    if (markRow_ == 0) return;
    const int x0 = (markColumn_ - 1) * kCellWidth;
    const int y0 = (markRow_ - 1) * kCellHeight;
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            underMark_[static_cast<std::size_t>(y * kCellWidth + x)] =
                screen_.pixel(x0 + x, y0 + y);
    const auto ink = static_cast<std::uint8_t>(console_.textColour());
    const int markTop = insertMode_ ? kInsertMarkTop : kOverwriteMarkTop;
    screen_.fillRect(x0, y0 + markTop, x0 + kCellWidth - 1, y0 + kCellHeight - 1, ink);
    markShown_ = true;
}

void LineEditor::removeMark() {
    if (!markShown_) return;
    const int x0 = (markColumn_ - 1) * kCellWidth;
    const int y0 = (markRow_ - 1) * kCellHeight;
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            screen_.setPixel(x0 + x, y0 + y,
                             underMark_[static_cast<std::size_t>(y * kCellWidth + x)]);
    markShown_ = false;
}

// Leaves the cursor where printing the line would have left it after its
// closing line feed. When the line ends in column 80 and the row after it
// has been opened already (for the edit mark, or by a longer line), that
// line feed has been done, scroll included.
void LineEditor::finish() {
    const std::size_t length = line_.size();
    const std::size_t endBand = bandOf(length);
    if (columnOf(length) == 1 && endBand > 0 && endBand < bandRows_.size() &&
        bandRows_[endBand] != 0) {
        console_.placeCursor(bandRows_[endBand], 1);
        return;
    }
    int row = length == 0 ? bandRows_.front() : rowOf(length - 1);
    const int column = length == 0 ? startColumn_ : columnOf(length - 1) + 1;
    if (row == 0) row = console_.windowTop();
    console_.placeCursor(row, column);
    console_.lineFeed();
}

} // namespace vorb
