// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/TextFormat.h"

#include "base/DecimalText.h"

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace vorb::tools {

// Turns numbers into text through toChars and back through fromChars, using small stack buffers,
// and gives printf formatting that sizes its own string.
std::string shortest(double value) {
    std::string out;
    appendShortest(out, value);
    return out;
}

void appendShortest(std::string& out, double value) {
    std::array<char, 32> buffer;
    const auto result = toChars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

char* writeShortest(char* at, double value) {
    return toChars(at, at + kShortestChars, value).ptr;
}

// Goes through text because plain widening keeps the binary error: 0.1f would become
// 0.10000000149, where this gives 0.1.
double decimalOf(float value) {
    std::array<char, 32> buffer;
    const auto result = toChars(buffer.data(), buffer.data() + buffer.size(), value);
    double out = 0;
    fromChars(buffer.data(), result.ptr, out);
    return out;
}

std::string format(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // writing pass. A failed or empty format returns an empty string.
    std::va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    va_end(args);
    return out;
}

} // namespace vorb::tools
