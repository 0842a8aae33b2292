// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/KeyMapping.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace vorb {
namespace {

using Kind = KeyDownMeaning::Kind;

// Builds the key as SDL reports it: sym follows the keyboard layout, scancode the key's place.
// They are passed separately so that a row can make them disagree, as SDLK_z on SDL_SCANCODE_Y
// does for a German keyboard.
SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    // Zeroes the whole struct, so the fields not set below hold no stray values.
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = scancode;
    k.mod = mod;
    return k;
}

KeyDownMeaning code(KeyCode c) {
    return {Kind::code, c};
}
// Not interchangeable with chr(): ext(83) is Del, while chr(83) would be the letter S.
KeyDownMeaning ext(std::uint8_t s) {
    return code(KeyCode::extended(s));
}
KeyDownMeaning chr(std::uint8_t c) {
    return code(KeyCode::character(c));
}
// The key-down itself yields no code here; the character is left to the text input that follows.
// kPress differs in that no text is expected to count either, as with Ctrl+1.
const KeyDownMeaning kText{Kind::text, KeyCode::none()};
const KeyDownMeaning kPress{Kind::press, KeyCode::none()};

// Turns a meaning into text, kind first and then the code's bytes. Comparing these strings checks
// both parts at once and lets a failure show readable values.
std::string describe(const KeyDownMeaning& m) {
    // Indexed by the enumerator's value, so the words must stay in the order of Kind, and a new
    // kind needs a word here.
    const char* kinds[] = {"code", "text", "press"};
    std::ostringstream s;
    s << kinds[static_cast<int>(m.kind)];
    // Runs over the code's own length, so codes of different lengths never look alike. The cast to
    // int makes the stream write 13 as digits; an 8-bit value would go out as a raw carriage
    // return.
    for (int i = 0; i < m.code.length; ++i)
        s << ' ' << int(m.code.bytes[i]);
    return s.str();
}

// The name serves only to label a failure; the key alone decides the result.
struct Case {
    const char* name;
    SDL_Keysym key;
    KeyDownMeaning expected;
};

// The left-hand keys. Rows about the right-hand ones spell out their SDL masks, since right Alt is
// not just another Alt: with q it types a character, where left Alt gives a scan code.
const Uint16 kCtrl = KMOD_LCTRL, kAlt = KMOD_LALT, kShift = KMOD_LSHIFT;

// Plain function keys count up from 59, so F7 is 59 + 6 = 65 and F10 is 68, but F11 and F12 jump
// to 133 and 134. NumLock matters for the keypad digits and not for its Enter: keypad 7 is 71,
// like Home, without it and text with it. Several rows fix which rule wins when two could apply:
// Ctrl+Shift+k is still 11, Ctrl with left Alt has no code, and AltGr+Left stays a cursor key
// although AltGr turns letters into text.
const Case kCases[] = {
    // Function keys, alone and with the modifiers.
    {"F1", keysym(SDLK_F1, SDL_SCANCODE_F1), ext(59)},
    {"F7", keysym(SDLK_F7, SDL_SCANCODE_F7), ext(65)},
    {"F10", keysym(SDLK_F10, SDL_SCANCODE_F10), ext(68)},
    {"F11", keysym(SDLK_F11, SDL_SCANCODE_F11), ext(133)},
    {"F12", keysym(SDLK_F12, SDL_SCANCODE_F12), ext(134)},
    {"Shift+F1", keysym(SDLK_F1, SDL_SCANCODE_F1, kShift), ext(84)},
    {"Ctrl+F10", keysym(SDLK_F10, SDL_SCANCODE_F10, kCtrl), ext(103)},
    {"Alt+F12", keysym(SDLK_F12, SDL_SCANCODE_F12, kAlt), ext(140)},
    // The cursor and editing block.
    {"Home", keysym(SDLK_HOME, SDL_SCANCODE_HOME), ext(71)},
    {"Up", keysym(SDLK_UP, SDL_SCANCODE_UP), ext(72)},
    {"PgUp", keysym(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), ext(73)},
    {"Left", keysym(SDLK_LEFT, SDL_SCANCODE_LEFT), ext(75)},
    {"Right", keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT), ext(77)},
    {"End", keysym(SDLK_END, SDL_SCANCODE_END), ext(79)},
    {"Down", keysym(SDLK_DOWN, SDL_SCANCODE_DOWN), ext(80)},
    {"PgDn", keysym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), ext(81)},
    {"Ins", keysym(SDLK_INSERT, SDL_SCANCODE_INSERT), ext(82)},
    {"Del", keysym(SDLK_DELETE, SDL_SCANCODE_DELETE), ext(83)},
    {"Shift+Left", keysym(SDLK_LEFT, SDL_SCANCODE_LEFT, kShift), ext(75)},
    {"Ctrl+Left", keysym(SDLK_LEFT, SDL_SCANCODE_LEFT, kCtrl), ext(115)},
    {"Ctrl+Right", keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_RCTRL), ext(116)},
    {"Ctrl+End", keysym(SDLK_END, SDL_SCANCODE_END, kCtrl), ext(117)},
    {"Ctrl+Home", keysym(SDLK_HOME, SDL_SCANCODE_HOME, kCtrl), ext(119)},
    {"Ctrl+PgDn", keysym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, kCtrl), ext(118)},
    {"Ctrl+PgUp", keysym(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, kCtrl), ext(132)},
    {"Ctrl+Up, no code of its own", keysym(SDLK_UP, SDL_SCANCODE_UP, kCtrl), ext(72)},
    // The keypad: cursor keys with NumLock off, digits (as text) with it on.
    {"keypad 7", keysym(SDLK_KP_7, SDL_SCANCODE_KP_7), ext(71)},
    {"keypad 8", keysym(SDLK_KP_8, SDL_SCANCODE_KP_8), ext(72)},
    {"keypad 9", keysym(SDLK_KP_9, SDL_SCANCODE_KP_9), ext(73)},
    {"keypad 4", keysym(SDLK_KP_4, SDL_SCANCODE_KP_4), ext(75)},
    {"keypad 6", keysym(SDLK_KP_6, SDL_SCANCODE_KP_6), ext(77)},
    {"keypad 1", keysym(SDLK_KP_1, SDL_SCANCODE_KP_1), ext(79)},
    {"keypad 2", keysym(SDLK_KP_2, SDL_SCANCODE_KP_2), ext(80)},
    {"keypad 3", keysym(SDLK_KP_3, SDL_SCANCODE_KP_3), ext(81)},
    {"keypad 0", keysym(SDLK_KP_0, SDL_SCANCODE_KP_0), ext(82)},
    {"keypad point", keysym(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), ext(83)},
    {"Ctrl+keypad 4", keysym(SDLK_KP_4, SDL_SCANCODE_KP_4, kCtrl), ext(115)},
    {"keypad 5", keysym(SDLK_KP_5, SDL_SCANCODE_KP_5), kPress},
    {"keypad 7, NumLock", keysym(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM), kText},
    {"keypad 5, NumLock", keysym(SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM), kText},
    {"keypad Enter", keysym(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM), chr(13)},
    // Control characters.
    {"Enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN), chr(13)},
    {"Shift+Enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN, kShift), chr(13)},
    {"Ctrl+Enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN, kCtrl), chr(10)},
    {"Esc", keysym(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), chr(27)},
    {"Backspace", keysym(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), chr(8)},
    {"Ctrl+Backspace", keysym(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kCtrl), chr(127)},
    {"Tab", keysym(SDLK_TAB, SDL_SCANCODE_TAB), chr(9)},
    {"Shift+Tab", keysym(SDLK_TAB, SDL_SCANCODE_TAB, kShift), ext(15)},
    {"Ctrl+a", keysym(SDLK_a, SDL_SCANCODE_A, kCtrl), chr(1)},
    {"Ctrl+Shift+k", keysym(SDLK_k, SDL_SCANCODE_K, kCtrl | kShift), chr(11)},
    {"Ctrl+z", keysym(SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL), chr(26)},
    {"Ctrl+[", keysym(SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, kCtrl), chr(27)},
    {"Ctrl+\\", keysym(SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, kCtrl), chr(28)},
    {"Ctrl+]", keysym(SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, kCtrl), chr(29)},
    // Letters by the layout: a German keyboard has z where the US one has y.
    {"Ctrl+z on a German keyboard", keysym(SDLK_z, SDL_SCANCODE_Y, kCtrl), chr(26)},
    {"Alt+z on a German keyboard", keysym(SDLK_z, SDL_SCANCODE_Y, kAlt), ext(44)},
    // A layout without Latin letters falls back on the key's place.
    {"Ctrl+Cyrillic ef", keysym(0x0444, SDL_SCANCODE_A, kCtrl), chr(1)},
    {"Alt+Cyrillic ef", keysym(0x0444, SDL_SCANCODE_A, kAlt), ext(30)},
    {"Cyrillic ef", keysym(0x0444, SDL_SCANCODE_A), kText},
    // Characters come from text input; combinations without a code type nothing.
    {"a", keysym(SDLK_a, SDL_SCANCODE_A), kText},
    {"Shift+a", keysym(SDLK_a, SDL_SCANCODE_A, kShift), kText},
    {"1", keysym(SDLK_1, SDL_SCANCODE_1), kText},
    {"space", keysym(SDLK_SPACE, SDL_SCANCODE_SPACE), kText},
    {"Ctrl+1", keysym(SDLK_1, SDL_SCANCODE_1, kCtrl), kPress},
    {"Alt+1", keysym(SDLK_1, SDL_SCANCODE_1, kAlt), kPress},
    {"Ctrl+Alt+a", keysym(SDLK_a, SDL_SCANCODE_A, kCtrl | kAlt), kPress},
    {"an unknown key", keysym(SDLK_F13, SDL_SCANCODE_F13), kText},
    // AltGr (right Alt, or Mode_switch) types characters, with or without Ctrl.
    {"AltGr+q", keysym(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT), kText},
    {"Ctrl+AltGr+q", keysym(SDLK_q, SDL_SCANCODE_Q, kCtrl | KMOD_RALT), kText},
    {"Mode+e", keysym(SDLK_e, SDL_SCANCODE_E, KMOD_MODE), kText},
    {"AltGr+Left", keysym(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RALT), ext(75)},
    // Modifier and lock keys alone are presses with no code.
    {"Shift", keysym(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kShift), kPress},
    {"right Shift", keysym(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT), kPress},
    {"Ctrl", keysym(SDLK_LCTRL, SDL_SCANCODE_LCTRL, kCtrl), kPress},
    {"right Ctrl", keysym(SDLK_RCTRL, SDL_SCANCODE_RCTRL), kPress},
    {"Alt", keysym(SDLK_LALT, SDL_SCANCODE_LALT, kAlt), kPress},
    {"AltGr", keysym(SDLK_RALT, SDL_SCANCODE_RALT), kPress},
    {"CapsLock", keysym(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK), kPress},
    {"NumLock", keysym(SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR), kPress},
};

// Calls the mapping directly, with no window or event queue, so a failing row points at the
// mapping itself. A failure does not stop the loop.
TEST(KeyMapping, KeyDownTable) {
    for (const Case& c : kCases) {
        EXPECT_EQ(describe(meaningOfKeyDown(c.key)), describe(c.expected)) << c.name;
    }
}

// The Alt codes follow the rows of the keyboard, q to p from 16, a to l from 30 and z to m from
// 44, so they have to be listed. The Ctrl codes follow the alphabet and are computed.
TEST(KeyMapping, AltWithEveryLetterGivesThePcScanCode) {
    // The space that ends the first literal matters: the two literals are joined, and without it
    // "h35j36" would be read as one entry and j would go untested.
    std::istringstream table("q16 w17 e18 r19 t20 y21 u22 i23 o24 p25 a30 s31 d32 f33 g34 h35 "
                             "j36 k37 l38 z44 x45 c46 v47 b48 n49 m50");
    std::string entry;
    int letters = 0;
    while (table >> entry) {
        const char letter = entry[0];
        // "q16" splits into the letter q and the number 16.
        const auto scanCode = static_cast<std::uint8_t>(std::stoi(entry.substr(1)));
        // SDL numbers the letter scancodes in alphabetical order, so q, 16 places after a, gives
        // SDL_SCANCODE_Q. Keycode and scancode name the same letter here, as on a US keyboard.
        const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a'));
        // The letter can be passed as the keycode because SDL's keycodes for letters are their
        // lower-case ASCII values.
        EXPECT_EQ(describe(meaningOfKeyDown(keysym(letter, scancode, kAlt))),
                  describe(ext(scanCode)))
            << "Alt+" << letter;
        // Position in the alphabet counted from 1: Ctrl+Q is 16 + 1 = 17, while Alt+Q above is 16.
        EXPECT_EQ(describe(meaningOfKeyDown(keysym(letter, scancode, kCtrl))),
                  describe(chr(static_cast<std::uint8_t>(letter - 'a' + 1))))
            << "Ctrl+" << letter;
        ++letters;
    }
    // Catches a table cut short or run together, which the loop alone would pass without
    // complaint.
    EXPECT_EQ(letters, 26);
}

// Writes a space after every code, the last one too, so the expected strings end in a space and an
// empty result is an empty string. Only the first byte is shown, which is enough for single
// characters.
std::string bytesOf(const std::vector<KeyCode>& codes) {
    std::ostringstream s;
    for (const KeyCode& c : codes)
        s << int(c.bytes[0]) << ' ';
    return s.str();
}

// What has no place in the code page is dropped without a substitute, and its neighbours survive
// in order: a, euro sign, b gives 97 98. Broken UTF-8 costs only the bad bytes, so the a after a
// lone lead byte still comes through.
TEST(KeyMapping, TextBecomesCodePage437Characters) {
    // Some literals are split before a or b, since both are hex digits and would otherwise be read
    // as part of the escape before them.
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"a", "97 "},
        {"Az 9~", "65 122 32 57 126 "},
        {"\xC3\xA9", "130 "},                     // e acute
        {"\xC3\xBC\xC2\xBD", "129 171 "},         // u umlaut, one half
        {"\xE2\x89\xA5\xE2\x96\x91", "242 176 "}, // greater or equal, light shade
        {"a\xE2\x82\xAC"
         "b",
         "97 98 "},               // the euro sign has no place in the code page
        {"\xF0\x9F\x98\x80", ""}, // nor has an emoji
        {"\xFF"
         "a",
         "97 "},              // not UTF-8
        {"\xC0\xAF", ""},     // an overlong slash
        {"\xED\xA0\x80", ""}, // a surrogate
        {"\xC3", ""},         // cut short
        {"\xC3"
         "a",
         "97 "}, // a lead byte without its follower
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytesOf(keyCodesOfText(c.text)), c.bytes) << c.text;
}

} // namespace
} // namespace vorb
