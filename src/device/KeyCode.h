#pragma once
// A key as the program reads it: nothing, one code page 437 character, or
// NUL followed by the PC keyboard scan code of an extended key.
#include <cstdint>
#include <string>

namespace vorb {

struct KeyCode {
    std::uint8_t length = 0;
    std::uint8_t bytes[2] = {0, 0};

    static KeyCode none() { return {}; }
    static KeyCode character(std::uint8_t c) { return KeyCode{1, {c, 0}}; }
    static KeyCode extended(std::uint8_t scanCode) { return KeyCode{2, {0, scanCode}}; }

    bool empty() const { return length == 0; }
    // The code of the last character: the scan code of an extended key, the
    // character itself otherwise. The dispatch tables test this "by code".
    int lastCode() const { return length == 0 ? -1 : bytes[length - 1]; }
    // The whole KeyCode against a one-character text, case-sensitively.
    bool isText(char c) const { return length == 1 && bytes[0] == static_cast<std::uint8_t>(c); }
    bool isExtended(std::uint8_t scanCode) const { return length == 2 && bytes[1] == scanCode; }

    friend bool operator==(const KeyCode& a, const KeyCode& b) {
        return a.length == b.length && (a.length < 1 || a.bytes[0] == b.bytes[0]) &&
               (a.length < 2 || a.bytes[1] == b.bytes[1]);
    }
};

// PC keyboard scan codes of the extended keys the program knows.
namespace scan {
inline constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                              F8 = 66, F9 = 67, F10 = 68, F11 = 133, F12 = 134;
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PgDn = 81, Ins = 82, Del = 83;
inline constexpr std::uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlHome = 119;
} // namespace scan

} // namespace vorb
