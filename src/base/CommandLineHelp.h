// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The text every program's refusal of a command line is made of: one line,
// a pointer to --help, and the option the user probably meant.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorb {

// The text with its line ends made blanks and no blanks at its end, so a
// message stays one line whatever it holds; every other control character
// (and a byte that is no UTF-8) shown as \xHH, so that nothing in an
// argument reaches the terminal as a command; and a text over 1000 bytes
// cut to its start and its last 200 bytes.
std::string oneLine(std::string text);

// "<program>: <why> (see <program> --help)".
std::string refusalLine(std::string_view program, std::string_view why);

// The name among `known` that `typed` is most likely a slip for: at most two
// letters put in, left out, changed or swapped (one for a name of four
// letters or fewer), and the single closest. "--fo=7" is taken as "--fo".
std::optional<std::string> likelyMeant(std::string_view typed, std::span<const std::string> known);

} // namespace vorb
