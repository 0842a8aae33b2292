// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/BrowserKeys.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace vorb {
namespace {

// The expected event for a key known by a scan code and not by a character, such as F1, whose row
// below expects ext(59).
std::optional<KeyEvent> ext(std::uint8_t s) {
    return KeyEvent::key(KeyCode::extended(s));
}
// The expected event for a key that gives one character byte. The byte is in code page 437, not
// UTF-8: é arrives from the browser as two bytes and is expected as the single 0x82.
std::optional<KeyEvent> chr(std::uint8_t c) {
    return KeyEvent::key(KeyCode::character(c));
}
// A press that carries no key code, which is still an event, unlike kNothing below. Shift alone is
// expected to give this, while Shift repeating as it is held gives no event at all. Both constants
// must stay above kCases, which copies them while it is being initialised, in the order of
// definition.
const std::optional<KeyEvent> kPress = KeyEvent::bare();
const std::optional<KeyEvent> kNothing = std::nullopt;

// Turns an event into text, so that a failed comparison prints both sides readably. Two events
// count as equal here when they are of the same sort and their codes have the same bytes: chr('a')
// becomes "key 97".
std::string describe(const std::optional<KeyEvent>& e) {
    // Tested before anything else, as the lines below look into the event and an empty optional
    // has none.
    if (!e) return "nothing";
    if (e->kind == KeyEvent::Kind::barePress) return "press";
    std::ostringstream s;
    s << "key";
    // Only the first length bytes belong to the code. The cast to int prints them as numbers; as
    // characters, control codes such as 27 would be unreadable in the log.
    for (int i = 0; i < e->code.length; ++i)
        s << ' ' << int(e->code.bytes[i]);
    return s.str();
}

// One bit for each flag, so that they combine with |: ctrl | alt | altGr is 2 + 4 + 8 = 14. The
// enum is unscoped on purpose of that use: the result of | is a plain int, which is what key()
// takes.
enum Mod { none = 0, shift = 1, ctrl = 2, alt = 4, altGr = 8, repeat = 16 };

// Builds what the browser reports: name is what the layout makes of the key, code the physical
// key. The two can disagree, as in the row with a Cyrillic letter on KeyK, where Ctrl is expected
// to follow the physical key and give 11. The values are given by position, so they must stay in
// the order of BrowserKey's members. The strings passed in are literals or named locals, so the
// views stay valid until keyEventOf has run.
BrowserKey key(std::string_view name, std::string_view code, int mods = none) {
    return {name,
            code,
            (mods & shift) != 0,
            (mods & ctrl) != 0,
            (mods & alt) != 0,
            (mods & altGr) != 0,
            (mods & repeat) != 0};
}

// One row of the table: what names the row in a failure message, and expected is empty only where
// the press should give no event.
struct Case {
    const char* what;
    BrowserKey key;
    std::optional<KeyEvent> expected;
};

// The same KeyCodes the window gives for the same keys.
const Case kCases[] = {
    // Function keys, alone and with the modifiers.
    {"F1", key("F1", "F1"), ext(59)},
    {"F7", key("F7", "F7"), ext(65)},
    {"F11", key("F11", "F11"), ext(133)},
    {"Shift+F1", key("F1", "F1", shift), ext(84)},
    {"Ctrl+F10", key("F10", "F10", ctrl), ext(103)},
    {"Alt+F12", key("F12", "F12", alt), ext(140)},
    {"AltGr+F2 is F2", key("F2", "F2", ctrl | alt | altGr), ext(60)},
    // The cursor and editing keys, and their Ctrl forms.
    {"Home", key("Home", "Home"), ext(71)},
    {"Up", key("ArrowUp", "ArrowUp"), ext(72)},
    {"PgUp", key("PageUp", "PageUp"), ext(73)},
    {"Left", key("ArrowLeft", "ArrowLeft"), ext(75)},
    {"Right", key("ArrowRight", "ArrowRight"), ext(77)},
    {"End", key("End", "End"), ext(79)},
    {"Down", key("ArrowDown", "ArrowDown"), ext(80)},
    {"PgDn", key("PageDown", "PageDown"), ext(81)},
    {"Ins", key("Insert", "Insert"), ext(82)},
    {"Del", key("Delete", "Delete"), ext(83)},
    {"Ctrl+Left", key("ArrowLeft", "ArrowLeft", ctrl), ext(115)},
    {"Ctrl+Right", key("ArrowRight", "ArrowRight", ctrl), ext(116)},
    {"Ctrl+End", key("End", "End", ctrl), ext(117)},
    {"Ctrl+Home", key("Home", "Home", ctrl), ext(119)},
    {"Ctrl+PgUp", key("PageUp", "PageUp", ctrl), ext(132)},
    {"Ctrl+PgDn", key("PageDown", "PageDown", ctrl), ext(118)},
    {"Shift+Up is Up", key("ArrowUp", "ArrowUp", shift), ext(72)},
    {"a held Right repeats", key("ArrowRight", "ArrowRight", repeat), ext(77)},
    {"keypad 7 without NumLock", key("Home", "Numpad7"), ext(71)},
    {"keypad 5 without NumLock", key("Clear", "Numpad5"), kPress},
    // Control characters.
    {"Enter", key("Enter", "Enter"), chr(13)},
    {"keypad Enter", key("Enter", "NumpadEnter"), chr(13)},
    {"Ctrl+Enter", key("Enter", "Enter", ctrl), chr(10)},
    {"Esc", key("Escape", "Escape"), chr(27)},
    {"Backspace", key("Backspace", "Backspace"), chr(8)},
    {"Ctrl+Backspace", key("Backspace", "Backspace", ctrl), chr(127)},
    {"Tab", key("Tab", "Tab"), chr(9)},
    {"Shift+Tab", key("Tab", "Tab", shift), ext(15)},
    // Typed characters, as code page 437 bytes.
    {"a", key("a", "KeyA"), chr('a')},
    {"Shift+a", key("A", "KeyA", shift), chr('A')},
    {"a digit", key("7", "Digit7"), chr('7')},
    {"space", key(" ", "Space"), chr(' ')},
    {"a point on the keypad", key(".", "NumpadDecimal"), chr('.')},
    {"a character of the code page", key("\xC2\xB5", "KeyM", altGr), chr(0xE6)},
    {"é from a dead key", key("\xC3\xA9", "KeyE"), chr(0x82)},
    {"a character the code page lacks", key("\xE2\x82\xAC", "KeyE", altGr), kPress},
    {"AltGr+q typing @", key("@", "KeyQ", ctrl | alt | altGr), chr('@')},
    // Ctrl and Alt with letters, also where the layout has no Latin letters.
    {"Ctrl+a", key("a", "KeyA", ctrl), chr(1)},
    {"Ctrl+Shift+K", key("K", "KeyK", ctrl | shift), chr(11)},
    {"Ctrl+z", key("z", "KeyZ", ctrl), chr(26)},
    {"Alt+x", key("x", "KeyX", alt), ext(45)},
    {"Alt+q", key("q", "KeyQ", alt), ext(16)},
    {"Alt+m", key("m", "KeyM", alt), ext(50)},
    {"Ctrl with a Cyrillic layout's k", key("\xD0\xBB", "KeyK", ctrl), chr(11)},
    {"Alt with a Greek layout's x", key("\xCF\x87", "KeyX", alt), ext(45)},
    {"Ctrl+Alt+a", key("a", "KeyA", ctrl | alt), kPress},
    {"Ctrl+]", key("]", "BracketRight", ctrl), chr(29)},
    {"Ctrl+\\", key("\\", "Backslash", ctrl), chr(28)},
    {"Ctrl+[", key("[", "BracketLeft", ctrl), chr(27)},
    {"Ctrl+1 gives nothing", key("1", "Digit1", ctrl), kPress},
    {"Alt+1 gives nothing", key("1", "Digit1", alt), kPress},
    // Presses that queue nothing.
    {"Shift alone", key("Shift", "ShiftLeft", shift), kPress},
    {"Ctrl alone", key("Control", "ControlLeft", ctrl), kPress},
    {"AltGr alone", key("AltGraph", "AltRight", altGr), kPress},
    {"CapsLock", key("CapsLock", "CapsLock"), kPress},
    {"a dead key", key("Dead", "Quote"), kPress},
    {"an unnamed key", key("Unidentified", ""), kPress},
    {"a key outside the PC keyboard", key("AudioVolumeUp", "AudioVolumeUp"), kPress},
    {"an empty name", key("", ""), kPress},
    {"a held modifier is one press", key("Shift", "ShiftLeft", shift | repeat), kNothing},
    {"bytes that are not UTF-8", key("\xC3", "KeyA"), kPress},
};

TEST(BrowserKeysTest, KeysGiveTheWindowsKeyCodes) {
    // EXPECT_EQ carries on after a failure, so one run shows each row that is wrong, named by its
    // what.
    for (const Case& c : kCases) {
        const std::optional<KeyEvent> got = keyEventOf(c.key);
        EXPECT_EQ(describe(got), describe(c.expected)) << c.what;
    }
}

// Every letter with Alt gives the scan code of its key, and with Ctrl its
// control character, in upper and lower case.
TEST(BrowserKeysTest, EveryLetterWithCtrlAndAlt) {
    // One byte for each letter, in the order a to z, so the loop's i indexes it directly: c has i
    // = 2 and takes the third byte. A zero byte would cut the view short, as its length is found
    // by looking for the terminating zero.
    const std::string_view altScanCodes = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
                                          "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
    for (int i = 0; i < 26; ++i) {
        const std::string lower(1, static_cast<char>('a' + i));
        const std::string upper(1, static_cast<char>('A' + i));
        // The physical key's name has the capital letter in both checks, whatever case the typed
        // name is in: "KeyC" goes with "c" and with "C".
        const std::string code = "Key" + upper;
        // The control character is the letter's place in the alphabet, counted from 1: a gives 1,
        // k gives 11 and z gives 26.
        EXPECT_EQ(describe(keyEventOf(key(lower, code, ctrl))),
                  describe(chr(static_cast<std::uint8_t>(i + 1))))
            << lower;
        // Shift is held here, while the Alt rows of the table go without it, so together they
        // require that Shift leaves the Alt codes as they are.
        EXPECT_EQ(
            describe(keyEventOf(key(upper, code, alt | shift))),
            describe(ext(static_cast<std::uint8_t>(altScanCodes[static_cast<std::size_t>(i)]))))
            << upper;
    }
}

} // namespace
} // namespace vorb
