#include "platform/sdl/KeyMapping.h"

#include "device/Cp437.h"

#include <array>
#include <optional>

namespace vorb {

namespace {

using scan::With;

constexpr KeyCode ext(std::uint8_t scanCode) {
    return KeyCode::extended(scanCode);
}
constexpr KeyCode chr(std::uint8_t c) {
    return KeyCode::character(c);
}

// A key that always gives a KeyCode, with the codes the PC keyboard gives for
// it alone and with Shift, Ctrl or Alt. An empty code means "as alone".
struct NamedKey {
    SDL_Keycode sym;
    KeyCode alone, shift, ctrl, alt;
};

constexpr KeyCode same{};

constexpr NamedKey functionKey(SDL_Keycode sym, int number) {
    return {sym, ext(scan::functionKey(number)), ext(scan::functionKey(number, With::shift)),
            ext(scan::functionKey(number, With::ctrl)), ext(scan::functionKey(number, With::alt))};
}

constexpr NamedKey kNamedKeys[] = {
    functionKey(SDLK_F1, 1),
    functionKey(SDLK_F2, 2),
    functionKey(SDLK_F3, 3),
    functionKey(SDLK_F4, 4),
    functionKey(SDLK_F5, 5),
    functionKey(SDLK_F6, 6),
    functionKey(SDLK_F7, 7),
    functionKey(SDLK_F8, 8),
    functionKey(SDLK_F9, 9),
    functionKey(SDLK_F10, 10),
    functionKey(SDLK_F11, 11),
    functionKey(SDLK_F12, 12),
    {SDLK_HOME, ext(scan::Home), same, ext(scan::CtrlHome), same},
    {SDLK_UP, ext(scan::Up), same, same, same},
    {SDLK_PAGEUP, ext(scan::PgUp), same, ext(scan::CtrlPgUp), same},
    {SDLK_LEFT, ext(scan::Left), same, ext(scan::CtrlLeft), same},
    {SDLK_RIGHT, ext(scan::Right), same, ext(scan::CtrlRight), same},
    {SDLK_END, ext(scan::End), same, ext(scan::CtrlEnd), same},
    {SDLK_DOWN, ext(scan::Down), same, same, same},
    {SDLK_PAGEDOWN, ext(scan::PgDn), same, ext(scan::CtrlPgDn), same},
    {SDLK_INSERT, ext(scan::Ins), same, same, same},
    {SDLK_DELETE, ext(scan::Del), same, same, same},
    {SDLK_RETURN, chr(control::Enter), same, chr(control::CtrlEnter), same},
    {SDLK_KP_ENTER, chr(control::Enter), same, chr(control::CtrlEnter), same},
    {SDLK_ESCAPE, chr(control::Esc), same, same, same},
    {SDLK_BACKSPACE, chr(control::Backspace), same, chr(control::CtrlBackspace), same},
    {SDLK_TAB, chr(control::Tab), ext(scan::ShiftTab), same, same},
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

const NamedKey* findNamedKey(SDL_Keycode sym) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.sym == sym) return &k;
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

struct Modifiers {
    bool shift, ctrl, alt;
};

// Right Alt is AltGr on many layouts, where it types characters, so only the
// left Alt key makes Alt combinations. Ctrl with AltGr is how some systems
// report AltGr itself.
Modifiers modifiersOf(Uint16 mod) {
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

KeyDownMeaning meaningOfNamedKey(const NamedKey& k, Modifiers m) {
    const KeyCode& chosen = m.alt ? k.alt : m.ctrl ? k.ctrl : m.shift ? k.shift : k.alone;
    return code(chosen.empty() ? k.alone : chosen);
}

KeyDownMeaning meaningOfLetter(char letter, Modifiers m) {
    if (m.ctrl && m.alt) return press();
    if (m.alt) return code(ext(*scan::altLetter(letter)));
    if (m.ctrl) return code(chr(control::ctrlLetter(letter)));
    return text();
}

} // namespace

KeyDownMeaning meaningOfKeyDown(const SDL_Keysym& key) {
    if (isModifierKey(key.scancode)) return press();
    const Modifiers m = modifiersOf(key.mod);

    const SDL_Keycode keypad = keypadCursorKey(key);
    if (const NamedKey* named = findNamedKey(keypad != SDLK_UNKNOWN ? keypad : key.sym)) {
        return meaningOfNamedKey(*named, m);
    }
    if (key.scancode == SDL_SCANCODE_KP_5 && !(key.mod & KMOD_NUM)) return press();

    if (const std::optional<char> letter = letterOf(key)) return meaningOfLetter(*letter, m);
    // Ctrl with [ \ ] gives the control characters 27, 28 and 29.
    if (m.ctrl && !m.alt && key.sym >= SDLK_LEFTBRACKET && key.sym <= SDLK_RIGHTBRACKET) {
        return code(chr(static_cast<std::uint8_t>(key.sym & 0x1F)));
    }
    // Other keys type characters alone or with Shift and AltGr; with Ctrl or
    // Alt they give nothing, as on the PC.
    return (m.ctrl || m.alt) ? press() : text();
}

std::vector<KeyCode> keyCodesOfText(std::string_view utf8) {
    std::vector<KeyCode> codes;
    for (const char c : typedCp437(utf8))
        codes.push_back(KeyCode::character(static_cast<std::uint8_t>(c)));
    return codes;
}

} // namespace vorb
