#pragma once
// Code page 437, the character set of the screen font and of every text the
// program prints or reads from the keyboard.
#include <cstdint>
#include <optional>

namespace vorb {

char32_t unicodeFromCp437(std::uint8_t code);
// The code page 437 byte of a printable character (32 and above), or nothing
// when the character has no form in the code page.
std::optional<std::uint8_t> cp437FromUnicode(char32_t c);

} // namespace vorb
