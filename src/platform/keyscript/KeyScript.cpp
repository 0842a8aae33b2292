// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/keyscript/KeyScript.h"

#include "device/Cp437.h"
#include "device/KeyCode.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vorb {

namespace {

// Turns script text into key deliveries in one pass from left to right. Parser skips blanks and
// comments, then picks a handler by the next character; each handler leaves pos_ just past what it
// consumed. Named keys and quoted characters both end in add, which puts them in the open group or
// makes each a delivery of its own. The first fault throws KeyScriptError, so a partly read script
// is never returned.
constexpr KeyEvent character(std::uint8_t c) {
    return KeyEvent::character(c);
}
constexpr KeyEvent extended(std::uint8_t scanCode) {
    return KeyEvent::extended(scanCode);
}
constexpr KeyEvent barePress() {
    return KeyEvent::bare();
}

struct NamedKey {
    std::string_view name; // lower case
    KeyEvent event;
};

// Names must be in lower case here, since keyNamed lowers the token before comparing it.
constexpr NamedKey kNamedKeys[] = {
    {"f1", extended(scan::F1)},
    {"f2", extended(scan::F2)},
    {"f3", extended(scan::F3)},
    {"f4", extended(scan::F4)},
    {"f5", extended(scan::F5)},
    {"f6", extended(scan::F6)},
    {"f7", extended(scan::F7)},
    {"f8", extended(scan::F8)},
    {"f9", extended(scan::F9)},
    {"f10", extended(scan::F10)},
    {"f11", extended(scan::F11)},
    {"f12", extended(scan::F12)},
    {"esc", character(control::Esc)},
    {"enter", character(control::Enter)},
    {"space", character(32)},
    {"tab", character(control::Tab)},
    {"backspace", character(control::Backspace)},
    {"up", extended(scan::Up)},
    {"down", extended(scan::Down)},
    {"left", extended(scan::Left)},
    {"right", extended(scan::Right)},
    {"pgup", extended(scan::PgUp)},
    {"pgdn", extended(scan::PgDn)},
    {"home", extended(scan::Home)},
    {"end", extended(scan::End)},
    {"ins", extended(scan::Ins)},
    {"del", extended(scan::Del)},
    {"shift", barePress()},
    {"ctrl", barePress()},
    {"alt", barePress()},
    {"ctrl+enter", character(control::CtrlEnter)},
    {"ctrl+left", extended(scan::CtrlLeft)},
    {"ctrl+right", extended(scan::CtrlRight)},
    {"ctrl+end", extended(scan::CtrlEnd)},
    {"ctrl+home", extended(scan::CtrlHome)},
    {"ctrl+]", character(control::CtrlRightBracket)},
    {"ctrl+\\", character(control::CtrlBackslash)},
};

// Changes ASCII letters only, whatever the locale; the bytes of other characters pass through
// untouched.
std::string lowerCase(std::string_view s) {
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// Tries the table first, then the letter patterns, so a fixed name needs no pattern of its own.
std::optional<KeyEvent> keyNamed(std::string_view token) {
    const std::string name = lowerCase(token);
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == name) return key.event;
    }
    // The size test keeps name[5] in range and admits just one letter: "Ctrl+K" becomes "ctrl+k",
    // six characters with 'k' at index 5.
    if (name.size() == 6 && name.starts_with("ctrl+") && isLetter(name[5])) {
        return character(control::ctrlLetter(name[5]));
    }
    if (name.size() == 5 && name.starts_with("alt+") && isLetter(name[4])) {
        // A letter without a scan code falls through and is reported as an unknown key.
        if (const std::optional<std::uint8_t> code = scan::altLetter(name[4]))
            return extended(*code);
    }
    return std::nullopt;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Ends a bare token; a brace or a comment may follow a token directly.
bool endsToken(char c) {
    // A quote is not in this list, so F1"a" is read as one bare token and refused.
    return isBlank(c) || c == '{' || c == '}' || c == '#';
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {
        // Left in place, these bytes would become part of the first token, as they are not blanks.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3; // a byte order mark some editors write
    }

    KeyScript parse() {
        // Blanks are skipped before each test of the end, so trailing spaces or a last comment
        // finish the loop cleanly.
        for (skipBlanks(); pos_ < text_.size(); skipBlanks()) {
            switch (text_[pos_]) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '"':
                addText();
                break;
            default:
                addNamedKey();
                break;
            }
        }
        // Reports the line of the opening brace, because line_ has reached the end of the text by
        // now.
        if (group_) throw KeyScriptError(groupLine_, "{", "group not closed");
        // Moves the result out, so a Parser is good for one parse.
        return std::move(script_);
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '#') {
                // Stops at the newline without consuming it, so that the branch below counts the
                // line.
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (isBlank(c)) {
                if (c == '\n') ++line_;
                ++pos_;
            } else {
                return;
            }
        }
    }

    void openGroup() {
        if (group_) throw KeyScriptError(line_, "{", "a group inside a group");
        group_.emplace();
        groupLine_ = line_;
        ++pos_;
    }

    void closeGroup() {
        if (!group_) throw KeyScriptError(line_, "}", "no group to close");
        // Together with add, this ensures that each delivery in the script holds at least one key.
        if (group_->empty()) throw KeyScriptError(line_, "}", "empty group");
        script_.push_back(std::move(*group_));
        group_.reset();
        ++pos_;
    }

    // Outside a group "ab" becomes two deliveries of one key; inside braces it becomes two keys of
    // one delivery.
    void add(const KeyEvent& event) {
        if (group_) {
            group_->push_back(event);
        } else {
            script_.push_back({event});
        }
    }

    // The token has at least one character, because parse and skipBlanks have already dealt with
    // those that would end it at once.
    void addNamedKey() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !endsToken(text_[pos_]))
            ++pos_;
        const std::string_view token = text_.substr(start, pos_ - start);
        const std::optional<KeyEvent> event = keyNamed(token);
        if (!event) throw KeyScriptError(line_, std::string(token), "unknown key");
        add(*event);
    }

    void addText() {
        const std::size_t start = pos_++;
        std::string utf8;
        for (;; ++pos_) {
            // A text cannot span lines, so line_ stays right without counting newlines here.
            if (pos_ == text_.size() || text_[pos_] == '\n') {
                throw KeyScriptError(line_, std::string(text_.substr(start, pos_ - start)),
                                     "text not closed on its line");
            }
            const char c = text_[pos_];
            if (c == '"') break;
            if (c == '\\') {
                // At the end of the input the null character stands in for the missing one and
                // fails the test below.
                const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
                if (next != '"' && next != '\\') {
                    throw KeyScriptError(line_, textToken(start),
                                         "a backslash in a text must be followed by \" or \\");
                }
                // Steps over the backslash so that the push below takes the escaped character: \"
                // adds just the quote.
                ++pos_;
            }
            utf8.push_back(text_[pos_]);
        }
        ++pos_;
        // "ab"F1 and "a""b" are refused, while "ab"} and "ab"# are accepted.
        if (pos_ < text_.size() && !endsToken(text_[pos_])) {
            throw KeyScriptError(line_, textToken(start), "text runs into the next token");
        }
        addCharacters(utf8, start);
    }

    void addCharacters(std::string_view utf8, std::size_t start) {
        std::string codes;
        switch (appendCp437(utf8, codes)) {
        case TextFault::invalidUtf8:
            throw KeyScriptError(line_, textToken(start), "text is not valid UTF-8");
        case TextFault::notInCodePage:
            throw KeyScriptError(line_, textToken(start),
                                 "text holds a character that code page 437 lacks");
        case TextFault::none:
            break;
        }
        // Runs over code page 437 codes, not UTF-8 bytes, so an é is one key although it takes two
        // bytes in the script.
        for (char code : codes)
            add(character(static_cast<std::uint8_t>(code)));
    }

    // The text token from its opening quote up to where the next token
    // begins, for error messages.
    std::string textToken(std::size_t start) const {
        std::size_t end = start + 1;
        while (end < text_.size() && text_[end] != '\n') {
            // Steps over an escaped pair so that \" does not end the text, but never over a
            // newline.
            if (text_[end] == '\\' && end + 1 < text_.size() && text_[end + 1] != '\n') {
                end += 2;
                continue;
            }
            if (text_[end++] == '"') break;
        }
        // Takes in whatever is stuck to the closing quote, so "ab"F1 is shown whole in the
        // message.
        while (end < text_.size() && !endsToken(text_[end]))
            ++end;
        return std::string(text_.substr(start, end - start));
    }

    // A view: the caller's text must outlive the parser.
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    KeyScript script_;
    // Has a value only between { and }, and so also tells whether a group is open.
    std::optional<KeyDelivery> group_;
    int groupLine_ = 0;
};

} // namespace

KeyScriptError::KeyScriptError(int line, std::string token, const std::string& problem)
    : std::runtime_error("line " + std::to_string(line) + ": " + problem + ": " + token),
      line_(line), token_(std::move(token)) {}

KeyScript parseKeyScript(std::string_view text) {
    return Parser(text).parse();
}

} // namespace vorb
