// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/keyscript/KeyScript.h"

#include <gtest/gtest.h>

namespace vorb {
namespace {

// A script in a short notation: "97" a character, "0:59" an extended key,
// "bare" a modifier alone; a group in braces.
std::string describe(const KeyEvent& event) {
    // The kind is settled first, so a bare press is named without its code being read.
    if (event.kind == KeyEvent::Kind::barePress) return "bare";
    // Only the second byte is printed; the leading "0:" is fixed text that keeps an extended 59
    // (F1) apart from the character 59 (a semicolon).
    if (event.code.length == 2) return "0:" + std::to_string(event.code.bytes[1]);
    return std::to_string(event.code.bytes[0]);
}

// Joins the deliveries with single spaces, so the expected strings in the tables must match to the
// space. An empty script gives an empty string.
std::string describe(const KeyScript& script) {
    std::string text;
    for (const KeyDelivery& delivery : script) {
        if (!text.empty()) text += ' ';
        // A delivery of one event gets no braces, so "{Enter}" and "Enter" both read "13": a group
        // of one counts the same as the key alone.
        if (delivery.size() == 1) {
            text += describe(delivery.front());
            continue;
        }
        text += '{';
        for (std::size_t i = 0; i < delivery.size(); ++i) {
            if (i > 0) text += ' ';
            text += describe(delivery[i]);
        }
        text += '}';
    }
    return text;
}

struct ParseCase {
    const char* script;
    const char* deliveries;
};

// Outside braces each quoted character is a delivery of its own; braces join everything inside
// into one. So { "ab" F1 Shift } Enter makes two deliveries, "{97 98 0:59 bare} 13".
TEST(KeyScript, ParsesEveryKindOfToken) {
    // In the row with the byte order mark the literal is split before F1, because a hex escape
    // takes in every hex digit after it and would swallow the F.
    const ParseCase cases[] = {
        {"", ""},
        {"  # only a comment\n\n", ""},
        {R"("Ab 1")", "65 98 32 49"},
        {R"("\"\\")", "34 92"},
        {R"("" F1)", "0:59"},
        {R"("# not a comment")", "35 32 110 111 116 32 97 32 99 111 109 109 101 110 116"},
        {"\"\xCE\xA9\xC2\xB0\xC2\xB5\xE2\x88\x9A\"", "234 248 230 251"}, // Ω ° µ √
        {"F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12",
         "0:59 0:60 0:61 0:62 0:63 0:64 0:65 0:66 0:67 0:68 0:133 0:134"},
        {"Esc Enter Space Tab Backspace", "27 13 32 9 8"},
        {"Up Down Left Right PgUp PgDn Home End Ins Del",
         "0:72 0:80 0:75 0:77 0:73 0:81 0:71 0:79 0:82 0:83"},
        {"Shift Ctrl Alt", "bare bare bare"},
        {"Ctrl+A Ctrl+K Ctrl+Z", "1 11 26"},
        {"Ctrl+Enter Ctrl+Left Ctrl+Right Ctrl+End Ctrl+Home Ctrl+] Ctrl+\\",
         "10 0:115 0:116 0:117 0:119 29 28"},
        {"Alt+Q Alt+W Alt+E Alt+R Alt+T Alt+Y Alt+U Alt+I Alt+O Alt+P",
         "0:16 0:17 0:18 0:19 0:20 0:21 0:22 0:23 0:24 0:25"},
        {"Alt+A Alt+S Alt+D Alt+F Alt+G Alt+H Alt+J Alt+K Alt+L",
         "0:30 0:31 0:32 0:33 0:34 0:35 0:36 0:37 0:38"},
        {"Alt+Z Alt+X Alt+C Alt+V Alt+B Alt+N Alt+M", "0:44 0:45 0:46 0:47 0:48 0:49 0:50"},
        {"f7 ESC pgdn ctrl+k CTRL+LEFT aLt+x sHiFt", "0:65 27 0:81 11 0:115 0:45 bare"},
        {R"({ "ab" F1 Shift } Enter)", "{97 98 0:59 bare} 13"},
        {"{Enter}{Esc}", "13 27"},
        {R"({"12"}"3")", "{49 50} 51"},
        {"F1 # \"unclosed { comment\nF2#also\n\"x\"#there", "0:59 0:60 120"},
        {"F1\r\nF2\r\n", "0:59 0:60"},
        {"\xEF\xBB\xBF"
         "F1",
         "0:59"},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(describe(parseKeyScript(c.script)), c.deliveries) << "script: " << c.script;
    }
}

// Lines count from 1, and the token is the script's own text, quotes included.
struct ErrorCase {
    const char* script;
    int line;
    const char* token;
};

TEST(KeyScript, RefusesMalformedScriptsNamingLineAndToken) {
    const ErrorCase cases[] = {
        {"F1\n\nFoo F2", 3, "Foo"},
        {"F13", 1, "F13"},
        {"F0", 1, "F0"},
        {"Ctrl+1", 1, "Ctrl+1"},
        {"Alt+1", 1, "Alt+1"},
        {"Alt+Enter", 1, "Alt+Enter"},
        {"Ctrl+Alt+X", 1, "Ctrl+Alt+X"},
        {"Shift+A", 1, "Shift+A"},
        {"Ctrl+", 1, "Ctrl+"},
        {"Enter\"a\"", 1, "Enter\"a\""},
        {"F1 \"abc", 1, "\"abc"},
        {"\"abc\nF1\"", 1, "\"abc"},
        {R"(Esc "a\n" F1)", 1, R"("a\n")"},
        {"\n\"\xE2\x82\xAC\"", 2, "\"\xE2\x82\xAC\""}, // € is not in the code page
        {"\"\t\"", 1, "\"\t\""},                       // nor are control characters
        {"\"\x7F\"", 1, "\"\x7F\""},
        {"\"\xC3\"", 1, "\"\xC3\""},                 // cut short
        {"\"\xC0\xAF\"", 1, "\"\xC0\xAF\""},         // overlong
        {"\"\xED\xA0\x80\"", 1, "\"\xED\xA0\x80\""}, // surrogate
        {R"("ab"cd Enter)", 1, R"("ab"cd)"},
        {"{ F1 { F2 } }", 1, "{"},
        {"F1 }", 1, "}"},
        {"F1\n{ F1\nF2", 2, "{"},
        {"{ }", 1, "}"},
        {"{ F1 # }\n", 1, "{"},
    };
    for (const ErrorCase& c : cases) {
        try {
            parseKeyScript(c.script);
            // Reached only if the parser did not throw. This failure does not leave the test, so
            // the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const KeyScriptError& error) {
            EXPECT_EQ(error.line(), c.line) << "script: " << c.script;
            EXPECT_EQ(error.token(), c.token) << "script: " << c.script;
        }
    }
}

TEST(KeyScript, ErrorMessageNamesLineProblemAndToken) {
    try {
        parseKeyScript("Enter\n  Foo");
        FAIL();
    } catch (const KeyScriptError& error) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses. The
        // indent before Foo is no part of the token.
        EXPECT_STREQ(error.what(), "line 2: unknown key: Foo");
    }
}

} // namespace
} // namespace vorb
