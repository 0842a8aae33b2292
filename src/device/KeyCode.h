// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A key as the program reads it: nothing, one code page 437 character, or
// NUL followed by the PC keyboard scan code of an extended key. Every
// platform builds its keys from the factories and scan codes here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorb {

struct KeyCode {
    std::uint8_t length = 0;
    std::uint8_t bytes[2] = {0, 0};

    static constexpr KeyCode none() { return {}; }
    static constexpr KeyCode character(std::uint8_t c) { return KeyCode{1, {c, 0}}; }
    static constexpr KeyCode extended(std::uint8_t scanCode) { return KeyCode{2, {0, scanCode}}; }

    constexpr bool empty() const { return length == 0; }
    // The code of the last character: the scan code of an extended key, the
    // character itself otherwise. The key tables test this "by code".
    constexpr int lastCode() const { return length == 0 ? -1 : bytes[length - 1]; }
    // The whole KeyCode against a one-character text, case-sensitively.
    constexpr bool isText(char c) const {
        return length == 1 && bytes[0] == static_cast<std::uint8_t>(c);
    }
    constexpr bool isExtended(std::uint8_t scanCode) const {
        return length == 2 && bytes[1] == scanCode;
    }

    friend constexpr bool operator==(const KeyCode& a, const KeyCode& b) {
        return a.length == b.length && (a.length < 1 || a.bytes[0] == b.bytes[0]) &&
               (a.length < 2 || a.bytes[1] == b.bytes[1]);
    }
};

// How a key table tests a key: by the code of its last character (so "A",
// whose code is F7's scan code, acts like F7), or by the whole key as a
// one-character text.
enum class KeyTest { byCode, byText };

constexpr bool keyMatches(KeyTest test, int value, const KeyCode& key) {
    if (test == KeyTest::byCode) return key.lastCode() == value;
    return key.isText(static_cast<char>(value));
}

// Control characters the keyboard gives.
namespace control {
inline constexpr std::uint8_t Backspace = 8, Tab = 9, CtrlEnter = 10, Enter = 13, Esc = 27,
                              CtrlBackslash = 28, CtrlRightBracket = 29, CtrlBackspace = 127;
// Ctrl with a letter, a to z.
constexpr std::uint8_t ctrlLetter(char letter) {
    return static_cast<std::uint8_t>(letter - 'a' + 1);
}
} // namespace control

// PC keyboard scan codes of the extended keys.
namespace scan {
enum class With { alone, shift, ctrl, alt };

// The function key F1 to F12, alone or with one modifier: F1 to F10 run in
// four blocks of ten, F11 and F12 in four pairs of their own.
constexpr std::uint8_t functionKey(int number, With with = With::alone) {
    constexpr std::uint8_t kFirstOfTen[] = {59, 84, 94, 104};
    constexpr std::uint8_t kFirstOfPair[] = {133, 135, 137, 139};
    const auto block = static_cast<std::size_t>(with);
    return static_cast<std::uint8_t>(number <= 10 ? kFirstOfTen[block] + number - 1
                                                  : kFirstOfPair[block] + number - 11);
}

inline constexpr std::uint8_t F1 = functionKey(1), F2 = functionKey(2), F3 = functionKey(3),
                              F4 = functionKey(4), F5 = functionKey(5), F6 = functionKey(6),
                              F7 = functionKey(7), F8 = functionKey(8), F9 = functionKey(9),
                              F10 = functionKey(10), F11 = functionKey(11), F12 = functionKey(12);
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PgDn = 81, Ins = 82, Del = 83;
inline constexpr std::uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlHome = 119,
                              CtrlPgUp = 132, CtrlPgDn = 118, ShiftTab = 15;

// Alt with a letter gives the scan code of the letter's key; the codes run
// along the three letter rows of the PC keyboard.
constexpr std::optional<std::uint8_t> altLetter(char letter) {
    struct KeyRow {
        std::string_view letters;
        std::uint8_t first;
    };
    constexpr KeyRow kRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
    for (const KeyRow& row : kRows) {
        if (auto at = row.letters.find(letter); at != std::string_view::npos) {
            return static_cast<std::uint8_t>(row.first + at);
        }
    }
    return std::nullopt;
}
} // namespace scan

} // namespace vorb
