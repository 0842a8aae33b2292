#include "platform/sdl/KeyMapping.h"

#include "device/Cp437.h"

#include <array>
#include <optional>

namespace vorb {

namespace {

constexpr KeyCode ext(std::uint8_t scanCode) {
    return KeyCode{2, {0, scanCode}};
}
constexpr KeyCode chr(std::uint8_t c) {
    return KeyCode{1, {c, 0}};
}

// A key that always gives a KeyCode, with the codes the PC keyboard gives for
// it alone and with Shift, Ctrl or Alt. An empty code means "as alone".
struct NamedKey {
    SDL_Keycode sym;
    KeyCode alone, shift, ctrl, alt;
};

constexpr KeyCode same{};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_F1, ext(59), ext(84), ext(94), ext(104)},
    {SDLK_F2, ext(60), ext(85), ext(95), ext(105)},
    {SDLK_F3, ext(61), ext(86), ext(96), ext(106)},
    {SDLK_F4, ext(62), ext(87), ext(97), ext(107)},
    {SDLK_F5, ext(63), ext(88), ext(98), ext(108)},
    {SDLK_F6, ext(64), ext(89), ext(99), ext(109)},
    {SDLK_F7, ext(65), ext(90), ext(100), ext(110)},
    {SDLK_F8, ext(66), ext(91), ext(101), ext(111)},
    {SDLK_F9, ext(67), ext(92), ext(102), ext(112)},
    {SDLK_F10, ext(68), ext(93), ext(103), ext(113)},
    {SDLK_F11, ext(133), ext(135), ext(137), ext(139)},
    {SDLK_F12, ext(134), ext(136), ext(138), ext(140)},
    {SDLK_HOME, ext(scan::Home), same, ext(scan::CtrlHome), same},
    {SDLK_UP, ext(scan::Up), same, same, same},
    {SDLK_PAGEUP, ext(scan::PgUp), same, ext(132), same},
    {SDLK_LEFT, ext(scan::Left), same, ext(scan::CtrlLeft), same},
    {SDLK_RIGHT, ext(scan::Right), same, ext(scan::CtrlRight), same},
    {SDLK_END, ext(scan::End), same, ext(scan::CtrlEnd), same},
    {SDLK_DOWN, ext(scan::Down), same, same, same},
    {SDLK_PAGEDOWN, ext(scan::PgDn), same, ext(118), same},
    {SDLK_INSERT, ext(scan::Ins), same, same, same},
    {SDLK_DELETE, ext(scan::Del), same, same, same},
    {SDLK_RETURN, chr(13), same, chr(10), same},
    {SDLK_KP_ENTER, chr(13), same, chr(10), same},
    {SDLK_ESCAPE, chr(27), same, same, same},
    {SDLK_BACKSPACE, chr(8), same, chr(127), same},
    {SDLK_TAB, chr(9), ext(15), same, same},
};

// With NumLock off the keypad is a second block of cursor and editing keys.
constexpr std::pair<SDL_Scancode, SDL_Keycode> kKeypadCursorKeys[] = {
    {SDL_SCANCODE_KP_7, SDLK_HOME},   {SDL_SCANCODE_KP_8, SDLK_UP},
    {SDL_SCANCODE_KP_9, SDLK_PAGEUP}, {SDL_SCANCODE_KP_4, SDLK_LEFT},
    {SDL_SCANCODE_KP_6, SDLK_RIGHT},  {SDL_SCANCODE_KP_1, SDLK_END},
    {SDL_SCANCODE_KP_2, SDLK_DOWN},   {SDL_SCANCODE_KP_3, SDLK_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDLK_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE},
};

// The PC scan codes of Alt with the letters a to z.
constexpr std::array<std::uint8_t, 26> kAltLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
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
    if (m.alt) return code(ext(kAltLetterScanCodes[static_cast<std::size_t>(letter - 'a')]));
    if (m.ctrl) return code(chr(static_cast<std::uint8_t>(letter - 'a' + 1)));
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

namespace {

// Decodes one UTF-8 sequence at the front of the text and advances past it;
// nothing for a malformed or overlong sequence, which is skipped byte by byte.
std::optional<char32_t> decodeUtf8(std::string_view& s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    if (length == 0 || static_cast<int>(s.size()) < length) {
        s.remove_prefix(1);
        return std::nullopt;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if ((next >> 6) != 0x2) {
            s.remove_prefix(1);
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallestOf[] = {0, 0, 0x80, 0x800, 0x10000};
    s.remove_prefix(static_cast<std::size_t>(length));
    if (c < kSmallestOf[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return c;
}

} // namespace

std::vector<KeyCode> keyCodesOfText(std::string_view utf8) {
    std::vector<KeyCode> codes;
    while (!utf8.empty()) {
        const std::optional<char32_t> c = decodeUtf8(utf8);
        if (!c) continue;
        if (const std::optional<std::uint8_t> byte = cp437FromUnicode(*c)) {
            codes.push_back(KeyCode::character(*byte));
        }
    }
    return codes;
}

} // namespace vorb
