// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Code page 437, the character set of the screen font and of every text the
// program prints or reads from the keyboard.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorb {

char32_t unicodeFromCp437(std::uint8_t code);
// The code page 437 byte of a printable character (32 and above), or nothing
// when the character has no form in the code page.
std::optional<std::uint8_t> cp437FromUnicode(char32_t c);

// Takes one UTF-8 sequence from the front of the text. A malformed, overlong
// or surrogate sequence gives nothing and takes only its first byte, so what
// follows it is read afresh.
std::optional<char32_t> takeUtf8(std::string_view& text);

enum class TextFault { none, invalidUtf8, notInCodePage };

// Appends the code page 437 bytes of a UTF-8 text and reports the first
// fault, where it stops.
TextFault appendCp437(std::string_view utf8, std::string& out);

// The code page 437 bytes of a UTF-8 text, or nothing when the text is not
// valid UTF-8 or holds a character that the code page lacks (control
// characters included).
std::optional<std::string> cp437FromUtf8(std::string_view utf8);

// The code page 437 bytes of typed text, leaving out the bytes that are not
// UTF-8 and the characters the code page lacks.
std::string typedCp437(std::string_view utf8);

} // namespace vorb
