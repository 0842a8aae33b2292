// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The reader of a typed number against the C library's own conversion: a
// line is a number exactly when it fits the grammar once blanks and tabs are
// gone, and then its value is strtof's, bit for bit; too large is an
// overflow. The same line typed at a prompt gives that value, or the prompt
// asks again.
#include "FuzzSupport.h"
#include "device/NumberInput.h"
#include "device/ScreenDevice.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace vorb;
using fuzz::check;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign, digits with an optional point (digits on at least one side), and an
// optional exponent of E or D with its own sign and at least one digit.
bool fitsGrammar(const std::string& s) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

ParsedNumber expected(std::string_view line) {
    std::string s;
    for (char c : line)
        if (c != ' ' && c != '\t') s += c == 'D' || c == 'd' ? 'e' : c;
    if (s.empty()) return {NumberEntry::empty, 0};
    if (!fitsGrammar(s)) return {NumberEntry::rejected, 0};
    const float v = std::strtof(s.c_str(), nullptr);
    if (std::isinf(v)) return {NumberEntry::overflow, 0};
    return {NumberEntry::accepted, v};
}

// Types the printable characters and tabs of the line at a prompt placed by
// the fuzzer, then Enter; after a refusal, "7" and Enter.
void typeAtPrompt(fuzz::Bytes& where, std::string_view line) {
    test::ScriptedPlatform platform;
    fuzz::failAfterTheScript(platform);
    ScreenDevice device(platform);
    device.setScreenMode();
    device.setTextWindow(where.inRange(1, 29), 29);
    device.console().placeCursor(where.inRange(1, 30), where.inRange(1, 80));

    // The line as the editor holds it: a tab types blanks up to the next
    // multiple of eight, and nothing goes beyond 255 characters.
    std::string typed;
    for (char c : line) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b == '\t') {
            platform.press(KeyCode::character(b));
            typed.append(std::min<std::size_t>(8 - typed.size() % 8, 255 - typed.size()), ' ');
        } else if (b >= 32) {
            platform.press(KeyCode::character(b));
            if (typed.size() < 255) typed += c;
        }
    }
    platform.press(KeyCode::character(13));
    const ParsedNumber want = expected(typed);
    const bool refused = want.entry == NumberEntry::rejected || want.entry == NumberEntry::overflow;
    if (refused) {
        platform.press(KeyCode::character('7'));
        platform.press(KeyCode::character(13));
    }
    const float got = device.inputNumber("Q1 : ");
    const float expectedValue = refused ? 7.0f : want.value;
    check(std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(expectedValue),
          "the prompt returned another value");
    check(platform.script.empty(), "the prompt left keys unread");
    check(device.console().cursorRow() >= 1 && device.console().cursorRow() <= 30 &&
              device.console().cursorColumn() >= 1 && device.console().cursorColumn() <= 81,
          "cursor off the screen");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes bytes(data, size);
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const ParsedNumber got = parseTypedNumber(line);
    const ParsedNumber want = expected(line);
    check(got.entry == want.entry, "entry differs");
    check(std::bit_cast<std::uint32_t>(got.value) == std::bit_cast<std::uint32_t>(want.value),
          "value differs");

    // The prompt position comes from the last bytes, the line from the rest.
    if (size >= 6 && size <= 300) {
        fuzz::Bytes where(data + size - 6, 6);
        typeAtPrompt(where, line.substr(0, size - 6));
    }
    return 0;
}
