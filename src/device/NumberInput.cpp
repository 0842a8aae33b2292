// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/NumberInput.h"

#include "device/Console.h"
#include "device/LineEditor.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vorb {

namespace {

constexpr long kExponentCap = 100000; // far beyond any float, and no overflow of a long

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Tells a number too large for a float from one too small, once the
// conversion has found it out of range: the power of ten of its first
// significant digit.
long decimalOrder(const std::string& whole, const std::string& fraction, long exponent) {
    const std::string digits = whole + fraction;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return -1; // zero is never out of range
    return static_cast<long>(whole.size()) - 1 - static_cast<long>(first) + exponent;
}

void printText(Console& console, std::string_view text) {
    for (char c : text)
        console.outputCharacter(static_cast<std::uint8_t>(c));
}

} // namespace

ParsedNumber parseTypedNumber(std::string_view line) {
    std::string text;
    for (char c : line)
        if (c != ' ' && c != '\t') text += c;
    if (text.empty()) return {NumberEntry::empty, 0};

    std::size_t i = 0;
    const auto sign = [&] {
        const bool minus = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        return minus;
    };
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    const ParsedNumber rejected{NumberEntry::rejected, 0};

    const bool negative = sign();
    const std::string whole = digits();
    std::string fraction;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole.empty() && fraction.empty()) return rejected;
    std::string exponentDigits;
    bool exponentNegative = false;
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        ++i;
        exponentNegative = sign();
        exponentDigits = digits();
        if (exponentDigits.empty()) return rejected;
    }
    if (i != text.size()) return rejected;

    // The same number in the form the standard conversion reads; it rounds
    // the decimal value to the nearest float in one step.
    std::string normal = negative ? "-" : "";
    normal += whole.empty() ? "0" : whole;
    if (!fraction.empty()) normal += "." + fraction;
    if (!exponentDigits.empty()) normal += (exponentNegative ? "e-" : "e") + exponentDigits;
    // strtof rather than from_chars, which not every standard library has for
    // float. The program never changes the C locale, so the point is '.'.
    // Out of range means beyond the float range or below its smallest
    // subnormal; a subnormal result is a value like any other.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(normal.c_str(), &end);
    if (errno == ERANGE && (std::isinf(value) || value == 0.0f)) {
        long exponent = 0;
        for (char c : exponentDigits)
            if (exponent < kExponentCap) exponent = exponent * 10 + (c - '0');
        if (decimalOrder(whole, fraction, exponentNegative ? -exponent : exponent) >= 0)
            return {NumberEntry::overflow, 0};
        return {NumberEntry::accepted, negative ? -0.0f : 0.0f};
    }
    if (end != normal.c_str() + normal.size()) return rejected;
    return {NumberEntry::accepted, value};
}

float inputNumber(Console& console, Keyboard& keyboard, Screen& screen, std::string_view prompt) {
    for (;;) {
        printText(console, prompt);
        printText(console, "? ");
        const ParsedNumber number = parseTypedNumber(LineEditor(console, keyboard, screen).edit());
        if (number.entry == NumberEntry::accepted || number.entry == NumberEntry::empty)
            return number.value;
        if (number.entry == NumberEntry::overflow) {
            console.lineFeed();
            printText(console, "Overflow");
        }
        console.lineFeed();
        printText(console, "Redo from start");
        console.lineFeed();
    }
}

} // namespace vorb
