// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The number texts of the report and the files.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace vorb::tools {

// The shortest text that reads back as the same double.
std::string shortest(double value);
void appendShortest(std::string& out, double value);
// The most characters shortest() gives for any double.
inline constexpr std::size_t kShortestChars = 24;
// The same text written at `at`, which has kShortestChars free; returns its end.
char* writeShortest(char* at, double value);
// Text written straight into the end of a string: room for at most `most`
// characters made at once, what is left unused given back at the end.
class TextWriter {
public:
    TextWriter(std::string& text, std::size_t most) : text_(text) {
        const std::size_t start = text.size();
        text.resize(start + most);
        at_ = text.data() + start;
    }
    ~TextWriter() { text_.resize(static_cast<std::size_t>(at_ - text_.data())); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void number(double value) { at_ = writeShortest(at_, value); }
    void put(char c) { *at_++ = c; }
    void put(std::string_view s) { at_ = std::copy(s.begin(), s.end(), at_); }
    // Where the next character goes.
    [[nodiscard]] char* at() { return at_; }
    void moveTo(char* at) { at_ = at; }

private:
    std::string& text_;
    char* at_;
};

// A stored single-precision input as the decimal that reads back as it.
double decimalOf(float value);

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...);

} // namespace vorb::tools
