// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/GraphicsMacro.h"

#include "base/RuntimeFailure.h"

#include <algorithm>

namespace vorb {

namespace {

// A number has at most this many digits, one more when it ends the macro.
constexpr int kMaxDigits = 4;

[[noreturn]] void illegal() {
    throw RuntimeFailure(kIllegalFunctionCall);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameCharacter(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// A variable's name against a name as written, which may hold blanks.
bool sameName(std::string_view name, std::string_view written) {
    auto w = written.begin();
    for (const char c : name) {
        while (w != written.end() && isBlank(*w))
            ++w;
        if (w == written.end() || upper(*w) != upper(c)) return false;
        ++w;
    }
    return std::all_of(w, written.end(), isBlank);
}

} // namespace

std::optional<MacroCommand> MacroReader::next() {
    skipBlanks();
    if (atEnd()) return std::nullopt;
    // Taking the letter here moves the position past it, so the helpers below start at its
    // argument.
    switch (upper(text_[pos_++])) {
    case 'U':
        return MacroMoveBy{0, -countOrOne()};
    case 'D':
        return MacroMoveBy{0, countOrOne()};
    case 'L':
        return MacroMoveBy{-countOrOne(), 0};
    case 'R':
        return MacroMoveBy{countOrOne(), 0};
    case 'M':
        return readMove();
    case 'B':
        return MacroBlank{};
    case 'C':
        // Unlike the four directions, a colour has no default, so a bare C throws.
        return MacroColour{readNumber()};
    default:
        illegal();
    }
}

void MacroReader::skipBlanks() {
    while (!atEnd() && isBlank(peek()))
        ++pos_;
}

// Also skips blanks, so after true the caller can peek at the number's first character at once.
bool MacroReader::numberFollows() {
    skipBlanks();
    if (atEnd()) return false;
    const char c = peek();
    return isDigit(c) || c == '+' || c == '-' || c == '=';
}

// The count may be signed: "U-3" gives dy = 3 and moves down.
int MacroReader::countOrOne() {
    return numberFollows() ? readNumber() : 1;
}

int MacroReader::readNumber() {
    if (!numberFollows()) illegal();
    int sign = 1;
    if (peek() == '+' || peek() == '-') {
        sign = peek() == '-' ? -1 : 1;
        ++pos_;
        skipBlanks();
    }
    if (!atEnd() && peek() == '=') {
        ++pos_;
        // The sign applies to the variable's value too: with n holding 5, "-=n;" gives -5.
        return sign * readReference();
    }
    return sign * readDigits();
}

int MacroReader::readDigits() {
    int value = 0;
    int digits = 0;
    for (;;) {
        skipBlanks();
        if (atEnd() || !isDigit(peek())) break;
        // Stopping at the sixth digit keeps the value at 99999 or less, so it can't overflow an
        // int.
        if (++digits > kMaxDigits + 1) illegal();
        value = value * 10 + (peek() - '0');
        ++pos_;
    }
    if (digits == 0) illegal();
    // Blanks are already skipped, so "C12345 " passes this test while "M12345,0" throws.
    if (digits > kMaxDigits && !atEnd()) illegal();
    return value;
}

int MacroReader::readReference() {
    // Blanks are ignored inside the name too, as everywhere in a macro.
    skipBlanks();
    const std::size_t start = pos_;
    std::size_t end = pos_;
    for (;;) {
        skipBlanks();
        if (atEnd() || !isNameCharacter(peek())) break;
        // The end moves only past name characters, which leaves blanks before the semicolon out of
        // the name.
        end = ++pos_;
    }
    const std::string_view name = text_.substr(start, end - start);
    // The semicolon is required even when the reference ends the macro.
    if (name.empty() || atEnd() || peek() != ';') illegal();
    ++pos_;
    const auto found = std::find_if(variables_.begin(), variables_.end(),
                                    [&](const MacroVariable& v) { return sameName(v.name, name); });
    if (found == variables_.end() || found->value == nullptr) illegal();
    return *found->value;
}

MacroCommand MacroReader::readMove() {
    // Only a sign on the first number makes the move relative.
    skipBlanks();
    // Decided before readNumber consumes the sign: "M+5,3" is a step of (5, 3), while "M5,+3" goes
    // to pixel (5, 3). "M=n;,3" is absolute even when n is negative.
    const bool relative = !atEnd() && (peek() == '+' || peek() == '-');
    const int x = readNumber();
    skipBlanks();
    if (atEnd() || peek() != ',') illegal();
    ++pos_;
    const int y = readNumber();
    if (relative) return MacroMoveBy{x, y};
    return MacroMoveTo{x, y};
}

} // namespace vorb
