// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The line editor of the number prompt: one line of at most 255 characters
// typed at the cursor, shown as it is edited and wrapped at column 80 like
// printed text, with an edit mark in the cell of the edit position.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorb {

class Console;
class Keyboard;
class Screen;
struct KeyCode;

class LineEditor {
public:
    static constexpr std::size_t kMaxLength = 255;

    LineEditor(Console& console, Keyboard& keyboard, Screen& screen);

    // Edits until Enter, then leaves the cursor past the end of the line and
    // does the line feed that ends it, as if the line had been printed there.
    std::string edit();

private:
    enum class Action {
        ignore,
        type,
        enter,
        erase,
        backspace,
        deleteCharacter,
        left,
        right,
        home,
        end,
        deleteToEnd,
        previousWord,
        nextWord,
        toggleMode,
        tab,
        bell
    };
    static Action actionFor(const KeyCode& key);
    void apply(Action action, std::uint8_t character);

    bool typeCharacter(std::uint8_t c);
    void eraseAt(std::size_t index);
    void previousWord();
    void nextWord();

    // Where a line position lies on the screen. The line is cut into bands
    // of 80 columns counted from column 1 of its first row; each band has a
    // screen row, which moves when the text window scrolls (0 once it has
    // scrolled away).
    std::size_t bandOf(std::size_t position) const;
    int columnOf(std::size_t position) const;
    int rowOf(std::size_t position);
    void addBand();

    void redrawFrom(std::size_t position, std::size_t oldLength);
    void paint(std::size_t position, std::uint8_t c);
    void drawMark();
    void removeMark();
    void finish();

    Console& console_;
    Keyboard& keyboard_;
    Screen& screen_;
    std::string line_;
    std::size_t position_ = 0;
    bool insertMode_ = false;
    int startColumn_; // 1..81; 81 when the prompt has just filled its row
    std::vector<int> bandRows_;

    // The pixels under the edit mark, put back when it goes.
    bool markShown_ = false;
    int markRow_ = 0, markColumn_ = 0;
    std::array<std::uint8_t, 8 * 16> underMark_{};
};

} // namespace vorb
