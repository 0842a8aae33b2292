// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Floating-point numbers to and from text as std::to_chars and
// std::from_chars do them: the shortest text that reads back to the same
// value, and the strict reading (no blanks, no "+", no hex). A standard
// library without them (the web page's) gets the same from the portable
// versions below, built on the C library's correctly rounded conversions.
#include <charconv>
#include <system_error>

namespace vorb {

namespace portable {

std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);

} // namespace portable

#if defined(__cpp_lib_to_chars)
inline std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                        std::chars_format format = std::chars_format::general) {
    return std::from_chars(first, last, value, format);
}
inline std::to_chars_result toChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result toChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
#else
using portable::fromChars;
using portable::toChars;
#endif

} // namespace vorb
