// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Reads the text grid back from the pixels of a screen, so tests can check
// what a person would read there.
#include "device/Screen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorb::test {

// Stands in rowText and textAt for a cell whose pixels are no glyph (a line of
// a drawing, say). The NUL glyph is blank and blank cells read as ' ', so the
// byte never stands for a real character.
inline constexpr char kUnreadable = '\0';

// Rows 1..30 and columns 1..80. The code page 437 byte whose glyph has the
// cell's pattern of non-zero pixels (' ' for a blank cell), or nothing.
std::optional<std::uint8_t> charAt(const Screen& screen, int row, int column);
// The 80 characters of the row as code page 437 bytes.
std::string rowText(const Screen& screen, int row);
// `length` characters from the cell on; they must stay on the row.
std::string textAt(const Screen& screen, int row, int column, int length);
// The colour of the cell's non-zero pixels: 0 for a blank cell, -1 when they
// are not all of one colour.
int colourAt(const Screen& screen, int row, int column);
// The character a cell shows, or '?' when it matches no glyph.
inline char cellChar(const Screen& screen, int row, int column) {
    const auto c = charAt(screen, row, column);
    return c ? static_cast<char>(*c) : '?';
}

// Code page 437 bytes of a UTF-8 literal, to compare with what the screen
// shows ("Ω" is byte 234); throws std::invalid_argument for a character the
// code page lacks.
std::string cp437(std::string_view utf8);
// The other way, for readable failure messages; kUnreadable shows as U+FFFD.
std::string utf8FromCp437(std::string_view codes);

} // namespace vorb::test
