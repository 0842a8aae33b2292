#include "platform/web/BrowserKeys.h"

#include "device/Cp437.h"

#include <string>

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
    std::string_view name;
    KeyCode alone, shift, ctrl, alt;
};

constexpr KeyCode same{};

constexpr NamedKey functionKey(std::string_view name, int number) {
    return {name, ext(scan::functionKey(number)), ext(scan::functionKey(number, With::shift)),
            ext(scan::functionKey(number, With::ctrl)), ext(scan::functionKey(number, With::alt))};
}

// The browser names the keypad's cursor keys like the others when NumLock is
// off, and Enter on the keypad is "Enter" too.
constexpr NamedKey kNamedKeys[] = {
    functionKey("F1", 1),
    functionKey("F2", 2),
    functionKey("F3", 3),
    functionKey("F4", 4),
    functionKey("F5", 5),
    functionKey("F6", 6),
    functionKey("F7", 7),
    functionKey("F8", 8),
    functionKey("F9", 9),
    functionKey("F10", 10),
    functionKey("F11", 11),
    functionKey("F12", 12),
    {"Home", ext(scan::Home), same, ext(scan::CtrlHome), same},
    {"ArrowUp", ext(scan::Up), same, same, same},
    {"PageUp", ext(scan::PgUp), same, ext(scan::CtrlPgUp), same},
    {"ArrowLeft", ext(scan::Left), same, ext(scan::CtrlLeft), same},
    {"ArrowRight", ext(scan::Right), same, ext(scan::CtrlRight), same},
    {"End", ext(scan::End), same, ext(scan::CtrlEnd), same},
    {"ArrowDown", ext(scan::Down), same, same, same},
    {"PageDown", ext(scan::PgDn), same, ext(scan::CtrlPgDn), same},
    {"Insert", ext(scan::Ins), same, same, same},
    {"Delete", ext(scan::Del), same, same, same},
    {"Enter", chr(control::Enter), same, chr(control::CtrlEnter), same},
    {"Escape", chr(control::Esc), same, same, same},
    {"Backspace", chr(control::Backspace), same, chr(control::CtrlBackspace), same},
    {"Tab", chr(control::Tab), ext(scan::ShiftTab), same, same},
};

constexpr std::string_view kModifierKeys[] = {
    "Shift", "Control", "Alt",    "AltGraph", "Meta",    "OS",         "Super",
    "Hyper", "Fn",      "FnLock", "CapsLock", "NumLock", "ScrollLock", "Symbol",
};

struct Modifiers {
    bool shift, ctrl, alt;
};

// AltGr types characters, so with it held neither Ctrl nor Alt makes a
// combination; some systems report AltGr as Ctrl with Alt.
Modifiers modifiersOf(const BrowserKey& key) {
    return {key.shift, key.ctrl && !key.altGr, key.alt && !key.altGr};
}

const NamedKey* findNamedKey(std::string_view name) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

bool isModifierKey(std::string_view name) {
    for (std::string_view m : kModifierKeys) {
        if (m == name) return true;
    }
    return false;
}

// The one code page 437 byte a key types, if it types one.
std::optional<std::uint8_t> typedByte(std::string_view key) {
    const std::optional<std::string> bytes = cp437FromUtf8(key);
    if (!bytes || bytes->size() != 1) return std::nullopt;
    return static_cast<std::uint8_t>((*bytes)[0]);
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letter a key stands for in the current layout. A layout without Latin
// letters still has them where the US layout puts them, so Ctrl and Alt
// combinations keep working there.
std::optional<char> letterOf(const BrowserKey& key) {
    if (key.key.size() == 1 && isAsciiLetter(key.key[0])) {
        const char c = key.key[0];
        return static_cast<char>(c >= 'a' ? c : c - 'A' + 'a');
    }
    const bool typesNonAscii = !key.key.empty() && static_cast<unsigned char>(key.key[0]) >= 0x80;
    if (typesNonAscii && key.code.size() == 4 && key.code.substr(0, 3) == "Key" &&
        key.code[3] >= 'A' && key.code[3] <= 'Z') {
        return static_cast<char>(key.code[3] - 'A' + 'a');
    }
    return std::nullopt;
}

KeyEvent meaningOfNamedKey(const NamedKey& k, Modifiers m) {
    const KeyCode& chosen = m.alt ? k.alt : m.ctrl ? k.ctrl : m.shift ? k.shift : k.alone;
    return KeyEvent::key(chosen.empty() ? k.alone : chosen);
}

std::optional<KeyEvent> meaningOfLetter(char letter, Modifiers m) {
    if (m.ctrl && m.alt) return KeyEvent::bare();
    if (m.alt) return KeyEvent::extended(*scan::altLetter(letter));
    if (m.ctrl) return KeyEvent::character(control::ctrlLetter(letter));
    return std::nullopt;
}

} // namespace

std::optional<KeyEvent> keyEventOf(const BrowserKey& key) {
    if (isModifierKey(key.key)) {
        if (key.repeat) return std::nullopt;
        return KeyEvent::bare();
    }
    const Modifiers m = modifiersOf(key);
    if (const NamedKey* named = findNamedKey(key.key)) return meaningOfNamedKey(*named, m);

    if (const std::optional<char> letter = letterOf(key)) {
        if (auto combination = meaningOfLetter(*letter, m)) return combination;
    }
    // Ctrl with [ \ ] gives the control characters 27, 28 and 29.
    if (m.ctrl && !m.alt && key.key.size() == 1 && key.key[0] >= '[' && key.key[0] <= ']') {
        return KeyEvent::key(chr(static_cast<std::uint8_t>(key.key[0] & 0x1F)));
    }
    // Other keys type characters alone or with Shift and AltGr; with Ctrl or
    // Alt they give nothing, as on the PC. Keys that type nothing the code
    // page has (dead keys, unnamed keys) are still presses.
    if (m.ctrl || m.alt) return KeyEvent::bare();
    if (const std::optional<std::uint8_t> byte = typedByte(key.key)) {
        return KeyEvent::key(chr(*byte));
    }
    return KeyEvent::bare();
}

} // namespace vorb
