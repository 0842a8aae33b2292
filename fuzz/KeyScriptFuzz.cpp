// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The key-script parser of the headless driver on any text: it refuses a
// script only with its own error, naming a line of the text; what it
// accepts, written back out as a script, parses to the same keys.
#include "FuzzSupport.h"
#include "device/Cp437.h"
#include "platform/keyscript/KeyScript.h"

#include <algorithm>
#include <string>

namespace {

using namespace vorb;
using fuzz::check;

// Pairs the second byte of an extended key with the name that tokenFor writes for it.
struct Named {
    std::uint8_t scanCode;
    const char* name;
};
constexpr Named kExtendedNames[] = {
    {scan::F1, "F1"},
    {scan::F2, "F2"},
    {scan::F3, "F3"},
    {scan::F4, "F4"},
    {scan::F5, "F5"},
    {scan::F6, "F6"},
    {scan::F7, "F7"},
    {scan::F8, "F8"},
    {scan::F9, "F9"},
    {scan::F10, "F10"},
    {scan::F11, "F11"},
    {scan::F12, "F12"},
    {scan::Up, "Up"},
    {scan::Down, "Down"},
    {scan::Left, "Left"},
    {scan::Right, "Right"},
    {scan::PgUp, "PgUp"},
    {scan::PgDn, "PgDn"},
    {scan::Home, "Home"},
    {scan::End, "End"},
    {scan::Ins, "Ins"},
    {scan::Del, "Del"},
    {scan::CtrlLeft, "Ctrl+Left"},
    {scan::CtrlRight, "Ctrl+Right"},
    {scan::CtrlEnd, "Ctrl+End"},
    {scan::CtrlHome, "Ctrl+Home"},
};
// Runs in step with kAltFirst, which holds the scan code of each row's first letter; the letters
// after it count up by one, so Alt+S is 30 + 1 = 31.
constexpr std::string_view kAltRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t kAltFirst[] = {16, 30, 44};

// Three bytes are enough, as no character of code page 437 lies above U+FFFF. U+00E9 takes the
// middle branch and becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The inverse of the parser for one key. A key that no branch can name is a finding, since the
// parser has just produced it from some token.
std::string tokenFor(const KeyEvent& event) {
    if (event.kind == KeyEvent::Kind::barePress) return "Shift";
    const KeyCode& k = event.code;
    if (k.length == 1) {
        const std::uint8_t c = k.bytes[0];
        // Keys with a name of their own go first: 8, 9, 10 and 13 also lie in the range 1 to 26
        // below and would come out as Ctrl+H, Ctrl+I, Ctrl+J and Ctrl+M.
        switch (c) {
        case 8:
            return "Backspace";
        case 9:
            return "Tab";
        case 10:
            return "Ctrl+Enter";
        case 13:
            return "Enter";
        case 27:
            return "Esc";
        case 28:
            return "Ctrl+\\";
        case 29:
            return "Ctrl+]";
        default:
            break;
        }
        if (c >= 1 && c <= 26) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
        // Only 0, 30 and 31 can fail here; the other control codes have returned above.
        check(c >= 32, "a control character no key name gives");
        std::string text = "\"";
        // Unescaped, a quote would end the quoted text early and a backslash would take the next
        // character with it.
        if (c == '"' || c == '\\') text += '\\';
        appendUtf8(text, unicodeFromCp437(c));
        return text + "\"";
    }
    check(k.length == 2 && k.bytes[0] == 0, "a key that is neither a character nor extended");
    for (const Named& n : kExtendedNames)
        if (n.scanCode == k.bytes[1]) return n.name;
    for (std::size_t row = 0; row < std::size(kAltRows); ++row) {
        // The difference is signed, so a code before the row gives a negative index. Code 31 is 15
        // in the first row, past its ten letters, and 1 in the second, which gives "Alt+s".
        const int at = k.bytes[1] - kAltFirst[row];
        if (at >= 0 && at < static_cast<int>(kAltRows[row].size()))
            return std::string("Alt+") + kAltRows[row][static_cast<std::size_t>(at)];
    }
    fuzz::fail("an extended key no key name gives");
}

// A delivery of one key is written bare, a longer one in braces, so that the grouping survives the
// second parse. An empty delivery would leave no trace, which is why the caller rules it out
// first.
std::string scriptFor(const KeyScript& script) {
    std::string text;
    for (const KeyDelivery& delivery : script) {
        if (delivery.size() > 1) text += "{ ";
        for (const KeyEvent& e : delivery)
            text += tokenFor(e) + " ";
        if (delivery.size() > 1) text += "}\n";
    }
    return text;
}

// Both levels compare lengths as well: two deliveries of one key differ from one delivery of two.
bool sameScript(const KeyScript& a, const KeyScript& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const KeyDelivery& x, const KeyDelivery& y) {
                          return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                                            [](const KeyEvent& p, const KeyEvent& q) {
                                                return p.kind == q.kind && p.code == q.code;
                                            });
                      });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KeyScript script;
    try {
        script = parseKeyScript(text);
    } catch (const KeyScriptError& error) {
        // Text after the last line feed counts as a line even when empty, so empty input has one
        // line and "a\n" has two.
        const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
        check(error.line() >= 1 && error.line() <= lines, "the error names no line of the text");
        check(!error.token().empty(), "the error names no token");
        return 0;
    }
    for (const KeyDelivery& delivery : script)
        check(!delivery.empty(), "an empty delivery");
    const std::string again = scriptFor(script);
    KeyScript reparsed;
    // Here a refusal is a finding, unlike above, because the text was built from keys the parser
    // had accepted.
    try {
        reparsed = parseKeyScript(again);
    } catch (const KeyScriptError& error) {
        fuzz::fail("the written-back script is refused: " + std::string(error.what()) + "\n" +
                   again);
    }
    if (!sameScript(script, reparsed))
        fuzz::fail("the written-back script has other keys:\n" + again);
    return 0;
}
