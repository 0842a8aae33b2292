// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Prompted input of one number: the prompt and "? ", a line typed with the
// line editor, and the reading of that line as a decimal number.
#include <string_view>

namespace vorb {

class Console;
class Keyboard;
class Screen;

enum class NumberEntry {
    accepted, // a number within the 32-bit range
    empty,    // nothing but blanks and tabs: taken as 0
    rejected, // not a number, or a number with more after it
    overflow  // a number too large for a 32-bit float
};

struct ParsedNumber {
    NumberEntry entry = NumberEntry::empty;
    float value = 0; // 0 unless accepted
};

// Reads a typed line as a number: optional sign, digits with an optional
// point, an optional exponent of E or D (either case), an optional sign and
// digits. Blanks and tabs anywhere are ignored, so "1 2.5" is 12.5. The
// value is rounded once to the nearest float; a number too small for a
// float gives 0. Hexadecimal and octal forms (&H, &O, &) are not numbers
// here.
ParsedNumber parseTypedNumber(std::string_view line);

// Prints the prompt and "? " at the cursor and asks until the line holds a
// number, printing "Redo from start" (after "Overflow" for a number out of
// range) below a refused line and the prompt again under that.
float inputNumber(Console& console, Keyboard& keyboard, Screen& screen, std::string_view prompt);

} // namespace vorb
