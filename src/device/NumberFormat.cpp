// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "device/NumberFormat.h"

#include "base/ExactDecimal.h"
#include "base/RoundedDecimal.h"
#include "base/RuntimeFailure.h"
#include "device/Console.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vorb {

namespace {

constexpr int kMaxFieldWidth = 24;

std::string twoDigitsAtLeast(int number) {
    std::string text = std::to_string(number);
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

// Far too wide for the field: P - 1 digits before the point and an
// exponent. A one-position field without decimals still shows one digit.
std::string exponentialForm(const ExactDecimal& magnitude, bool negative, int P, int D) {
    int before = P - 1;
    if (before + D == 0) before = 1;
    const SignificantDigits s = roundToSignificant(magnitude, before + D);
    const int shownExponent = s.exponent - before + 1;
    std::string out = "%";
    out += negative ? '-' : ' ';
    out.append(s.digits, 0, static_cast<std::size_t>(before));
    out += '.';
    out.append(s.digits, static_cast<std::size_t>(before));
    out += 'E';
    out += shownExponent < 0 ? '-' : '+';
    return out + twoDigitsAtLeast(std::abs(shownExponent));
}

// The digits of the magnitude rounded to D decimals, times 10^D ("0" for
// zero): in integer arithmetic where the number fits (`rounded`, with its
// `digits`), else from the exact expansion, which `spare` then holds.
std::string_view scaledDigits(float value, int D, const std::optional<Uint128>& rounded,
                              const DecimalDigits& digits, std::string& spare) {
    if (rounded) return {digits.begin(), static_cast<std::size_t>(digits.size())};
    spare = roundToDecimals(exactDecimal(value), D);
    return spare;
}

// The texts of a field are a few characters each: copied one at a time, as
// a library call costs more than such a copy. An empty text may have no data
// at all, which memcpy must not be given.
char* putText(char* out, std::string_view text) {
    for (const char c : text)
        *out++ = c;
    return out;
}

// `count` copies of the character.
char* putRepeated(char* out, char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        *out++ = c;
    return out;
}

// A field of a picture and the literal text after it, up to the next field.
struct Segment {
    PictureField field;
    std::string_view text;
};

// The segment that starts at the field at i; i moves to the next field or
// the end.
Segment nextSegment(std::string_view picture, std::size_t& i) {
    const std::size_t size = picture.size();
    auto countHashes = [&] {
        const std::size_t start = i;
        while (i < size && picture[i] == '#')
            ++i;
        return static_cast<int>(i - start);
    };
    Segment segment;
    segment.field.P = countHashes();
    if (i < size && picture[i] == '.') {
        segment.field.point = true;
        ++i;
        segment.field.D = countHashes();
    }
    const std::size_t textStart = i;
    while (i < size && picture[i] != '#')
        ++i;
    segment.text = picture.substr(textStart, i - textStart);
    return segment;
}

// The most a field puts out: a sign, "%", 39 whole digits, the point and
// up to 23 decimals.
constexpr std::size_t kMaxFieldText = 72;

// Writes the field's text at `out` and returns where it ends; the room for
// kMaxFieldText characters is the caller's.
char* writeField(char* out, float value, PictureField field) {
    if (!std::isfinite(value) || field.P < 0 || field.D < 0 || field.width() > kMaxFieldWidth)
        throw RuntimeFailure(kIllegalFunctionCall);
    const int P = field.P;
    const int D = field.point ? field.D : 0;
    const bool negative = value < 0; // -0 is not negative
    auto put = [&out](std::string_view text) { out = putText(out, text); };

    // The rounded magnitude split at the point; no whole digits below 1.
    // The digits are made in place: a copy would cost as much again.
    const std::optional<Uint128> rounded = roundedScaledMagnitude(value, D);
    const DecimalDigits digits = rounded ? decimalDigitsOf(*rounded) : DecimalDigits{};
    std::string spare;
    const std::string_view scaled = scaledDigits(value, D, rounded, digits, spare);
    const auto decimals = static_cast<std::size_t>(D);
    // Zeros the fraction lacks in front, when the magnitude is below 1.
    const std::size_t leadingZeros = scaled.size() < decimals ? decimals - scaled.size() : 0;
    std::string_view whole =
        scaled.size() > decimals ? scaled.substr(0, scaled.size() - decimals) : std::string_view{};
    if (whole == "0") whole = {};
    const std::string_view fraction =
        scaled.substr(scaled.size() - std::min(scaled.size(), decimals));

    const int n = static_cast<int>(whole.size());
    const int N = n + (negative ? 1 : 0);
    if (N - P > 4) {
        put(exponentialForm(exactDecimal(value), negative, P, D));
        return out;
    }
    if (N <= P) {
        const bool loneZero = n == 0 && P - N >= 1;
        const auto pad = static_cast<std::size_t>(P - N - (loneZero ? 1 : 0));
        out = putRepeated(out, ' ', pad);
        if (negative) *out++ = '-';
        if (loneZero) *out++ = '0';
    } else {
        *out++ = '%';
        if (negative) *out++ = '-';
    }
    put(whole);
    if (field.point) {
        *out++ = '.';
        out = putRepeated(out, '0', leadingZeros);
        put(fraction);
    }
    return out;
}

// Appends the field's text to the string.
void appendField(std::string& out, float value, PictureField field) {
    char text[kMaxFieldText];
    out.append(text, writeField(text, value, field));
}

} // namespace

std::string formatField(float value, PictureField field) {
    std::string out;
    appendField(out, value, field);
    return out;
}

namespace {

// The most that formatPictureInto writes.
std::size_t pictureTextBound(std::string_view picture, std::span<const float> values) {
    // The picture's text at most once per value, and a field's text.
    return values.size() * (picture.size() + kMaxFieldText);
}

// Writes the picture's text at `out`, with room for pictureTextBound, and
// returns where it ends.
char* formatPictureInto(char* out, std::string_view picture, std::span<const float> values) {
    // The text before the first field is short: found by a plain loop,
    // which costs less than the library's search.
    std::size_t first = 0;
    while (first < picture.size() && picture[first] != '#')
        ++first;
    if (first == picture.size()) throw RuntimeFailure(kIllegalFunctionCall);
    auto put = [&out](std::string_view text) { out = putText(out, text); };
    std::size_t i = picture.size();
    int starts = 0;
    for (const float value : values) {
        if (i == picture.size()) { // the picture starts (again)
            ++starts;
            put(picture.substr(0, first));
            i = first;
        }
        const Segment segment = nextSegment(picture, i);
        out = writeField(out, value, segment.field); // which refuses a field too wide
        put(segment.text);
    }
    // A field too wide is refused even where no value reaches it.
    if (starts < 2) {
        if (values.empty()) i = first;
        while (i < picture.size())
            if (nextSegment(picture, i).field.width() > kMaxFieldWidth)
                throw RuntimeFailure(kIllegalFunctionCall);
    }
    return out;
}

} // namespace

std::string formatPicture(std::string_view picture, std::span<const float> values) {
    std::string out(pictureTextBound(picture, values), '\0');
    out.resize(
        static_cast<std::size_t>(formatPictureInto(out.data(), picture, values) - out.data()));
    return out;
}

void printFormatted(Console& console, std::string_view picture, std::span<const float> values) {
    // The main screen's pictures fit on the stack.
    std::array<char, 1024> text;
    if (pictureTextBound(picture, values) > text.size()) {
        console.outputCharacters(formatPicture(picture, values));
    } else {
        const char* end = formatPictureInto(text.data(), picture, values);
        console.outputCharacters({text.data(), static_cast<std::size_t>(end - text.data())});
    }
    console.lineFeed();
}

} // namespace vorb
