// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The PC keyboard's rules for keys held with Shift, Ctrl or Alt, which every
// platform applies to its own key events: the codes of the named keys
// (function, cursor and editing keys, Enter, Esc, Backspace, Tab) alone and
// with a modifier, and what Ctrl and Alt make of a letter or a character key.
#include "device/KeyCode.h"

#include <cstdint>

namespace vorb::pc {

// The modifiers that make combinations; AltGr, which types characters, is
// none of them.
struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

enum class Key {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home,
    Up,
    PgUp,
    Left,
    Right,
    End,
    Down,
    PgDn,
    Ins,
    Del,
    Enter,
    Esc,
    Backspace,
    Tab,
};

namespace detail {

// The codes a key gives alone and with one modifier; an empty one is "as alone".
struct Codes {
    KeyCode alone, shift, ctrl, alt;
};

constexpr KeyCode ext(std::uint8_t scanCode) {
    return KeyCode::extended(scanCode);
}
constexpr KeyCode chr(std::uint8_t c) {
    return KeyCode::character(c);
}
constexpr Codes functionKey(int number) {
    using scan::With;
    return {ext(scan::functionKey(number)), ext(scan::functionKey(number, With::shift)),
            ext(scan::functionKey(number, With::ctrl)), ext(scan::functionKey(number, With::alt))};
}

constexpr KeyCode same{};

// In the order of Key.
constexpr Codes kCodes[] = {
    functionKey(1),
    functionKey(2),
    functionKey(3),
    functionKey(4),
    functionKey(5),
    functionKey(6),
    functionKey(7),
    functionKey(8),
    functionKey(9),
    functionKey(10),
    functionKey(11),
    functionKey(12),
    {ext(scan::Home), same, ext(scan::CtrlHome), same},
    {ext(scan::Up), same, same, same},
    {ext(scan::PgUp), same, ext(scan::CtrlPgUp), same},
    {ext(scan::Left), same, ext(scan::CtrlLeft), same},
    {ext(scan::Right), same, ext(scan::CtrlRight), same},
    {ext(scan::End), same, ext(scan::CtrlEnd), same},
    {ext(scan::Down), same, same, same},
    {ext(scan::PgDn), same, ext(scan::CtrlPgDn), same},
    {ext(scan::Ins), same, same, same},
    {ext(scan::Del), same, same, same},
    {chr(control::Enter), same, chr(control::CtrlEnter), same},
    {chr(control::Esc), same, same, same},
    {chr(control::Backspace), same, chr(control::CtrlBackspace), same},
    {chr(control::Tab), ext(scan::ShiftTab), same, same},
};

} // namespace detail

// The code of a named key; Alt comes before Ctrl, Ctrl before Shift.
constexpr KeyCode codeOf(Key key, Modifiers m) {
    const detail::Codes& c = detail::kCodes[static_cast<int>(key)];
    const KeyCode& chosen = m.alt ? c.alt : m.ctrl ? c.ctrl : m.shift ? c.shift : c.alone;
    return chosen.empty() ? c.alone : chosen;
}

// What a key that types a character gives with the modifiers held.
struct Combination {
    enum class Kind {
        typed,   // the character it types, as without Ctrl and Alt
        code,    // this KeyCode instead
        nothing, // a press that gives no KeyCode
    };
    Kind kind = Kind::typed;
    KeyCode code;
};

// A letter key, a to z as the layout has it: Ctrl gives its control
// character, Alt the scan code of its key, both together nothing.
constexpr Combination letterWith(char letter, Modifiers m) {
    using Kind = Combination::Kind;
    if (m.ctrl && m.alt) return {Kind::nothing, {}};
    if (m.alt) return {Kind::code, detail::ext(*scan::altLetter(letter))};
    if (m.ctrl) return {Kind::code, detail::chr(control::ctrlLetter(letter))};
    return {Kind::typed, {}};
}

// Any other character key: Ctrl with [ \ ] gives the control characters 27,
// 28 and 29; anything else with Ctrl or Alt gives nothing.
constexpr Combination characterWith(char c, Modifiers m) {
    using Kind = Combination::Kind;
    if (m.ctrl && !m.alt && c >= '[' && c <= ']') {
        return {Kind::code, detail::chr(static_cast<std::uint8_t>(c & 0x1F))};
    }
    if (m.ctrl || m.alt) return {Kind::nothing, {}};
    return {Kind::typed, {}};
}

} // namespace vorb::pc
