// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/UnitValue.h"

#include "base/DecimalText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vorb::tools {

namespace {

// A prefix and the power of ten it stands for: "k" with 3 turns 2k into 2e3.
struct Prefix {
    std::string_view text;
    int exponent;
};

// Longest first, so that "meg" is not read as milli.
constexpr Prefix kPrefixes[] = {
    {"meg", 6}, {"Meg", 6}, {"MEG", 6}, {"\u00b5", -6}, {"\u03bc", -6},
    {"f", -15}, {"p", -12}, {"n", -9},  {"u", -6},      {"m", -3},
    {"k", 3},   {"K", 3},   {"M", 6},   {"G", 9},       {"T", 12},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first match in table order wins, so "megHz" gives 6 and never reaches the entry for "m". A
// new prefix that begins with a shorter one must be placed before it.
const Prefix* prefixAt(std::string_view text) {
    for (const Prefix& p : kPrefixes)
        if (text.starts_with(p.text)) return &p;
    return nullptr;
}

// Compares the whole text, not its start. Unused entries of the array are empty and are skipped,
// so an empty text is no symbol.
bool isSymbol(std::string_view text, const AskedUnit& unit) {
    for (std::string_view s : unit.symbols)
        if (!s.empty() && text == s) return true;
    return false;
}

// The plain number, read as the whole text: a finite value, one beyond the
// range, or none.
std::optional<UnitValue> plainNumber(std::string_view text) {
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0;
    const auto [ptr, ec] = fromChars(begin, end, value);
    // Text left over after the number, as the M in "7.1M", gives none here, which sends
    // readUnitValue on to prefixes and symbols.
    if (begin == end || ec == std::errc::invalid_argument || ptr != end) return std::nullopt;
    // "1e999" is a well-formed number without a finite double, so it ends here as out of range and
    // is not tried as a prefixed one.
    if (ec == std::errc::result_out_of_range || !std::isfinite(value))
        return UnitValue{std::nullopt, UnitValueFault::outOfRange};
    // The fault has a meaning only when the value is empty; beside a value it is just the default.
    return UnitValue{value, UnitValueFault::notANumber};
}

// The leading number's extent: [sign] digits [. digits] [e [sign] digits].
struct Mantissa {
    std::size_t end = 0;  // of the mantissa's digits
    std::size_t next = 0; // after the exponent, if any
    int exponent = 0;
    bool whole = true; // digits only: a prefix may stand for its point
    bool ok = false;
};

// Only measures the text, converting nothing but the exponent. "2.5k" gives end and next 3; "1e3k"
// gives end 1, next 3 and exponent 3.
Mantissa leadingNumber(std::string_view t) {
    Mantissa m;
    std::size_t i = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    std::size_t digits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.') {
        m.whole = false;
        for (++i; i < t.size() && isDigit(t[i]); ++i)
            ++digits;
    }
    m.end = m.next = i;
    m.ok = digits > 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const std::size_t first = j;
        while (j < t.size() && isDigit(t[j]))
            ++j;
        // An "e" without digits after it is no exponent and stays in the rest of the text.
        if (j > first) {
            // std::from_chars accepts a minus but not a plus, so a plus is stepped over.
            const char* from = t.data() + i + 1 + (t[i + 1] == '+' ? 1 : 0);
            const auto r = std::from_chars(from, t.data() + j, m.exponent);
            if (r.ec != std::errc{}) m.ok = false;
            m.whole = false;
            m.next = j;
        }
    }
    return m;
}

// Digits and a power of ten, rounded once.
UnitValue scaled(const std::string& digits, long exponent) {
    const std::string text = digits + "e" + std::to_string(exponent);
    double value = 0;
    const auto [ptr, ec] = fromChars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range || !std::isfinite(value))
        return {std::nullopt, UnitValueFault::outOfRange};
    return {value, UnitValueFault::notANumber};
}

} // namespace

UnitValue readUnitValue(std::string_view text, const AskedUnit& unit) {
    // A bare number is already in the asked unit and must not be scaled: "7.1" asked in MHz is
    // 7.1.
    if (auto plain = plainNumber(text)) return *plain;
    const UnitValue none{std::nullopt, UnitValueFault::notANumber};
    const Mantissa m = leadingNumber(text);
    if (!m.ok) return none;
    std::string digits(
        text.substr(text.starts_with('+') ? 1 : 0, m.end - (text.starts_with('+') ? 1 : 0)));
    std::string_view rest = text.substr(m.next);
    // From here the text counts in the unit without its prefix, so the asked unit's own power is
    // taken off: 7.1M in MHz has -6 + 6 = 0.
    long exponent = static_cast<long>(m.exponent) - unit.plainExponent;
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    // A rest that is wholly a symbol is not a prefix. Asked in mm, "5m" is five metres, 5000,
    // while "5mm" takes milli off first and gives 5.
    if (const Prefix* p = prefixAt(rest); p && !isSymbol(rest, unit)) {
        rest.remove_prefix(p->text.size());
        exponent += p->exponent;
        // 2k5: the prefix in place of the point.
        if (m.whole && m.next == m.end && !rest.empty() && isDigit(rest.front())) {
            // "2k5" turns digits "2" into "2.5" with exponent 3, so 2500 ohm.
            std::size_t n = 0;
            while (n < rest.size() && isDigit(rest[n]))
                ++n;
            digits += '.';
            digits.append(rest.substr(0, n));
            rest.remove_prefix(n);
        }
    }
    // What remains must be exactly a symbol or nothing, so "5kx" is refused.
    if (!rest.empty() && !isSymbol(rest, unit)) return none;
    if (digits == "+" || digits == "-" || digits.empty()) return none;
    return scaled(digits, exponent);
}

} // namespace vorb::tools
