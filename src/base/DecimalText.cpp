// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "base/DecimalText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vorb::portable {

namespace {

// Only the text is folded to lower case, so the word must be given in lower case. Text that ends
// before the word does is no match.
bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the number's text from `p`, or nullptr when there is none.
const char* numberEnd(const char* p, const char* last, std::chars_format format, bool& nonZero) {
    // The flag nonZero is set by digits before the exponent only, and is never cleared here, so
    // the caller starts it as false. It stays false for "0.00e5", which lets the caller tell a
    // true zero from a number too small to hold.
    const char* digitsFrom = p;
    while (p != last && isDigit(*p))
        nonZero |= *p++ != '0';
    bool any = p != digitsFrom;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && isDigit(*p))
            nonZero |= *p++ != '0';
        any |= p != fraction;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (!any) return nullptr;
    const bool exponentAllowed = format != std::chars_format::fixed;
    const bool exponentNeeded = format == std::chars_format::scientific;
    if (exponentAllowed && p != last && (*p == 'e' || *p == 'E')) {
        // The exponent is read ahead with q and counts only if it has a digit. In the general
        // format "1e+" therefore ends after the "1", while the scientific format rejects it.
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exponentFrom = q;
        while (q != last && isDigit(*q))
            ++q;
        if (q != exponentFrom) return q;
    }
    return exponentNeeded ? nullptr : p;
}

// Shortest digits of value (positive, finite): the decimal exponent of the
// first digit and the digits, as the C library's %e gives them.
template <typename T> std::string shortestDigits(T value, int& exponent) {
    // Nine significant digits always identify a float and seventeen a double, so the loop below
    // ends at the latest there.
    const int most = sizeof(T) == sizeof(float) ? 9 : 17;
    char text[48];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        // A float is read back with strtof, since going through double would round twice and could
        // give a different neighbour.
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                                  : static_cast<T>(std::strtod(text, nullptr));
        if (back == value || digits == most) break;
    }
    // For "1.5e-07" the exponent is -7 and the digits are "15"; copying only digits drops the
    // decimal separator, whichever one the locale uses.
    const char* e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    std::string out;
    for (const char* p = text; p != e; ++p)
        if (isDigit(*p)) out += *p;
    while (out.size() > 1 && out.back() == '0')
        out.pop_back();
    return out;
}

template <typename T> std::to_chars_result shortest(char* first, char* last, T value) {
    // Both notations are built and the shorter one is taken. The sign is put in first and is
    // common to both, so it plays no part in the comparison; negative zero keeps it and becomes
    // "-0".
    std::string text;
    if (std::signbit(value)) text += '-';
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (value == 0) {
        text += '0';
    } else {
        int exponent = 0;
        const std::string digits = shortestDigits(std::fabs(value), exponent);
        const int n = static_cast<int>(digits.size());
        std::string scientific = digits.substr(0, 1);
        if (n > 1) {
            scientific += '.';
            scientific.append(digits, 1);
        }
        char tail[16];
        // The exponent has at least two digits, as std::to_chars writes it, and that width counts
        // when the lengths are compared.
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += tail;
        std::string fixed;
        if (exponent < 0) {
            fixed = "0.";
            // With exponent -3 two zeros go between the point and the first digit: 0.001.
            fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
            fixed += digits;
        } else if (exponent + 1 >= n) {
            // A whole number is written exactly, not as its digits padded
            // with zeros; the length is the same.
            char whole[400];
            // The largest double has 309 digits before the point, so the buffer holds any finite
            // value. 2^60 has the shortest digits 1152921504606847 but is written as
            // 1152921504606846976.
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
            fixed = whole;
        } else {
            // The digits "125" with exponent 1 are split after two digits, giving 12.5.
            const auto point = static_cast<std::size_t>(exponent + 1);
            fixed.assign(digits, 0, point);
            fixed += '.';
            fixed.append(digits, point);
        }
        // A tie goes to the fixed form: 0.001 is as long as 1e-03 and stays, but 0.0001 is one
        // longer than 1e-04 and gives way.
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    // The size is checked before anything is copied, so a buffer that is too small is left
    // untouched. No terminating zero is written on success.
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

} // namespace

std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) {
    const char* p = first;
    // Only a minus is skipped; a leading plus reaches numberEnd, which finds no digit and so
    // rejects the text.
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (startsWithWord(p, last, "inf")) {
        // The longer word is tried first; "infinit" still reads as "inf" and leaves the rest
        // unread.
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // "nan(chars)" when the brackets close.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_'))
                ++q;
            // Without a closing bracket p stays just after "nan", and the bracket is left for the
            // caller.
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {p, std::errc()};
    }
    bool nonZero = false;
    const char* end = numberEnd(p, last, format, nonZero);
    if (!end) return {first, std::errc::invalid_argument};
    // The copy gives strtod a terminated string holding just the accepted text, sign included. It
    // cannot read past last or take in a form that numberEnd refused, such as the hexadecimal
    // "0x10", of which only the "0" is passed on.
    const std::string text(first, end);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    // Infinity means overflow, and zero from a nonzero digit means underflow, as with "1e-400".
    // The end of the number is still returned, but value keeps what it had.
    if (std::isinf(read) || (read == 0 && nonZero)) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

std::to_chars_result toChars(char* first, char* last, double value) {
    return shortest(first, last, value);
}

// Floats need their own overload: 0.1f gives "0.1" here, but widened to double it would give
// 0.10000000149011612.
std::to_chars_result toChars(char* first, char* last, float value) {
    return shortest(first, last, value);
}

} // namespace vorb::portable
