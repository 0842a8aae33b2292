// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The drawing macro language: a short text of pen commands. The reader hands
// out one command at a time, so a variable reference is read at the moment
// its command runs and the commands before a malformed one have already been
// drawn.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace vorb {

// A 16-bit variable that a macro may name: "=" name ";" in place of a
// number's digits, as in "c=colour;". Names match in either case.
struct MacroVariable {
    std::string_view name;
    const std::int16_t* value = nullptr;
};
using MacroVariables = std::span<const MacroVariable>;

// Move the pen by a step in pixels, dy growing down the screen.
struct MacroMoveBy {
    int dx = 0, dy = 0;
    friend bool operator==(const MacroMoveBy&, const MacroMoveBy&) = default;
};
// Move the pen to a screen pixel.
struct MacroMoveTo {
    int x = 0, y = 0;
    friend bool operator==(const MacroMoveTo&, const MacroMoveTo&) = default;
};
// The next move goes without drawing.
struct MacroBlank {
    friend bool operator==(const MacroBlank&, const MacroBlank&) = default;
};
struct MacroColour {
    int colour = 0;
    friend bool operator==(const MacroColour&, const MacroColour&) = default;
};
using MacroCommand = std::variant<MacroMoveBy, MacroMoveTo, MacroBlank, MacroColour>;

class MacroReader {
public:
    MacroReader(std::string_view text, MacroVariables variables = {})
        : text_(text), variables_(variables) {}

    // The next command, or nothing at the end of the text. A malformed
    // command throws RuntimeFailure "Illegal function call".
    std::optional<MacroCommand> next();

private:
    void skipBlanks();
    bool atEnd() const { return pos_ == text_.size(); }
    char peek() const { return text_[pos_]; }
    bool numberFollows();
    int countOrOne();
    int readNumber();
    int readDigits();
    int readReference();
    MacroCommand readMove();

    std::string_view text_;
    MacroVariables variables_;
    std::size_t pos_ = 0;
};

} // namespace vorb
