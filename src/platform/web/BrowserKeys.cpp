// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/BrowserKeys.h"

#include "device/Cp437.h"
#include "device/PcKeyboard.h"

#include <string>
#include <utility>

namespace vorb {

namespace {

using pc::Key;

// The browser names the keypad's cursor keys like the others when NumLock is
// off, and Enter on the keypad is "Enter" too.
constexpr std::pair<std::string_view, Key> kNamedKeys[] = {
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    {"Home", Key::Home},
    {"ArrowUp", Key::Up},
    {"PageUp", Key::PgUp},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"End", Key::End},
    {"ArrowDown", Key::Down},
    {"PageDown", Key::PgDn},
    {"Insert", Key::Ins},
    {"Delete", Key::Del},
    {"Enter", Key::Enter},
    {"Escape", Key::Esc},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
};

constexpr std::string_view kModifierKeys[] = {
    "Shift", "Control", "Alt",    "AltGraph", "Meta",    "OS",         "Super",
    "Hyper", "Fn",      "FnLock", "CapsLock", "NumLock", "ScrollLock", "Symbol",
};

// AltGr types characters, so with it held neither Ctrl nor Alt makes a
// combination; some systems report AltGr as Ctrl with Alt.
pc::Modifiers modifiersOf(const BrowserKey& key) {
    return {key.shift, key.ctrl && !key.altGr, key.alt && !key.altGr};
}

const Key* findNamedKey(std::string_view name) {
    for (const auto& [keyName, key] : kNamedKeys) {
        if (keyName == name) return &key;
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

pc::Combination combinationOf(const BrowserKey& key, pc::Modifiers m) {
    if (const std::optional<char> letter = letterOf(key)) return pc::letterWith(*letter, m);
    return pc::characterWith(key.key.size() == 1 ? key.key[0] : '\0', m);
}

} // namespace

std::optional<KeyEvent> keyEventOf(const BrowserKey& key) {
    if (isModifierKey(key.key)) {
        if (key.repeat) return std::nullopt;
        return KeyEvent::bare();
    }
    const pc::Modifiers m = modifiersOf(key);
    if (const Key* named = findNamedKey(key.key)) return KeyEvent::key(pc::codeOf(*named, m));

    const pc::Combination combination = combinationOf(key, m);
    switch (combination.kind) {
    case pc::Combination::Kind::code:
        return KeyEvent::key(combination.code);
    case pc::Combination::Kind::nothing:
        return KeyEvent::bare();
    case pc::Combination::Kind::typed:
        break;
    }
    // Keys that type nothing the code page has (dead keys, unnamed keys) are
    // still presses.
    if (const std::optional<std::uint8_t> byte = typedByte(key.key)) {
        return KeyEvent::character(*byte);
    }
    return KeyEvent::bare();
}

} // namespace vorb
