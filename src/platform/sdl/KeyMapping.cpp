// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/KeyMapping.h"

#include "device/Cp437.h"
#include "device/PcKeyboard.h"

#include <optional>
#include <utility>

namespace vorb {

namespace {

using pc::Key;

constexpr std::pair<SDL_Keycode, Key> kNamedKeys[] = {
    {SDLK_F1, Key::F1},        {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},        {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},        {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},        {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},        {SDLK_F10, Key::F10},
    {SDLK_F11, Key::F11},      {SDLK_F12, Key::F12},
    {SDLK_HOME, Key::Home},    {SDLK_UP, Key::Up},
    {SDLK_PAGEUP, Key::PgUp},  {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},  {SDLK_END, Key::End},
    {SDLK_DOWN, Key::Down},    {SDLK_PAGEDOWN, Key::PgDn},
    {SDLK_INSERT, Key::Ins},   {SDLK_DELETE, Key::Del},
    {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
    {SDLK_ESCAPE, Key::Esc},   {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_TAB, Key::Tab},
};

// With NumLock off the keypad is a second block of cursor and editing keys.
constexpr std::pair<SDL_Scancode, SDL_Keycode> kKeypadCursorKeys[] = {
    {SDL_SCANCODE_KP_7, SDLK_HOME},   {SDL_SCANCODE_KP_8, SDLK_UP},
    {SDL_SCANCODE_KP_9, SDLK_PAGEUP}, {SDL_SCANCODE_KP_4, SDLK_LEFT},
    {SDL_SCANCODE_KP_6, SDLK_RIGHT},  {SDL_SCANCODE_KP_1, SDLK_END},
    {SDL_SCANCODE_KP_2, SDLK_DOWN},   {SDL_SCANCODE_KP_3, SDLK_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDLK_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE},
};

bool isModifierKey(SDL_Scancode s) {
    return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_MODE ||
           s == SDL_SCANCODE_CAPSLOCK || s == SDL_SCANCODE_NUMLOCKCLEAR ||
           s == SDL_SCANCODE_SCROLLLOCK;
}

SDL_Keycode keypadCursorKey(const SDL_Keysym& key) {
    if (key.mod & KMOD_NUM) return SDLK_UNKNOWN;
    for (const auto& [scancode, sym] : kKeypadCursorKeys) {
        if (key.scancode == scancode) return sym;
    }
    return SDLK_UNKNOWN;
}

const Key* findNamedKey(SDL_Keycode sym) {
    for (const auto& [keySym, key] : kNamedKeys) {
        if (keySym == sym) return &key;
    }
    return nullptr;
}

// The letter a key stands for in the current layout. A layout without Latin
// letters still has them where the US layout puts them, so Ctrl and Alt
// combinations keep working there.
std::optional<char> letterOf(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
    if (key.sym >= 128 && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
    }
    return std::nullopt;
}

// Right Alt is AltGr on many layouts, where it types characters, so only the
// left Alt key makes Alt combinations. Ctrl with AltGr is how some systems
// report AltGr itself.
pc::Modifiers modifiersOf(Uint16 mod) {
    const bool altGr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
    return {(mod & KMOD_SHIFT) != 0, !altGr && (mod & KMOD_CTRL) != 0,
            !altGr && (mod & KMOD_LALT) != 0};
}

KeyDownMeaning code(KeyCode c) {
    return {KeyDownMeaning::Kind::code, c};
}
KeyDownMeaning press() {
    return {KeyDownMeaning::Kind::press, KeyCode::none()};
}
KeyDownMeaning text() {
    return {KeyDownMeaning::Kind::text, KeyCode::none()};
}

KeyDownMeaning meaningOf(const pc::Combination& combination) {
    switch (combination.kind) {
    case pc::Combination::Kind::code:
        return code(combination.code);
    case pc::Combination::Kind::nothing:
        return press();
    case pc::Combination::Kind::typed:
        break;
    }
    return text();
}

} // namespace

KeyDownMeaning meaningOfKeyDown(const SDL_Keysym& key) {
    if (isModifierKey(key.scancode)) return press();
    const pc::Modifiers m = modifiersOf(key.mod);

    const SDL_Keycode keypad = keypadCursorKey(key);
    if (const Key* named = findNamedKey(keypad != SDLK_UNKNOWN ? keypad : key.sym)) {
        return code(pc::codeOf(*named, m));
    }
    if (key.scancode == SDL_SCANCODE_KP_5 && !(key.mod & KMOD_NUM)) return press();

    if (const std::optional<char> letter = letterOf(key)) {
        return meaningOf(pc::letterWith(*letter, m));
    }
    // Other keys type characters alone or with Shift and AltGr.
    return meaningOf(
        pc::characterWith(key.sym > 0 && key.sym < 128 ? static_cast<char>(key.sym) : '\0', m));
}

std::vector<KeyCode> keyCodesOfText(std::string_view utf8) {
    std::vector<KeyCode> codes;
    for (const char c : typedCp437(utf8))
        codes.push_back(KeyCode::character(static_cast<std::uint8_t>(c)));
    return codes;
}

} // namespace vorb
