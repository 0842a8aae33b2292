// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// Number pictures against a second formatter written from the rules of the
// number field, which takes its digits from the C library's exact printing
// of the float instead of the program's own decimal expansion. Any picture
// and any values: the same text or the same refusal. The text is printed
// through the console at a place the fuzzer picks, too.
#include "FuzzSupport.h"
#include "base/RuntimeFailure.h"
#include "device/NumberFormat.h"
#include "device/ScreenDevice.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vorb;
using fuzz::check;

// Adds one to a digit string; "99" becomes "100".
void increment(std::string& digits) {
    // The carry runs from the last digit and stops at the first that is not 9: "199" becomes
    // "200".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached when every digit was 9, so the string grows by one; callers that need a fixed length
    // must allow for that.
    digits.insert(digits.begin(), '1');
}

// The fraction keeps its leading zeros, so a digit's index in it gives its decimal place.
struct Exact {
    std::string whole;    // no leading zeros; empty below 1
    std::string fraction; // 160 digits
};

// The value must be finite, as "inf" has no point to split at. A double holds every float exactly,
// and the smallest float, 2^-149, ends at the 149th decimal, so 160 digits lose nothing.
Exact exactDigits(float v) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.160f", std::fabs(static_cast<double>(v)));
    const std::string text = buffer;
    const std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.find_first_not_of('0') == std::string::npos) whole.clear();
    return {whole, text.substr(point + 1)};
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Gives nullopt for a refusal, otherwise one of three forms: the number padded to P positions, the
// number behind "%" when it is up to four positions too wide, or "%" and an exponent form beyond
// that.
std::optional<std::string> referenceField(float v, int P, int D, bool point) {
    if (!std::isfinite(v) || (point ? P + 1 + D : P) > 24) return std::nullopt;
    const int decimals = point ? D : 0;
    const Exact exact = exactDigits(v);
    // Rounded to the decimals, ties away from zero.
    std::string scaled = exact.whole + exact.fraction.substr(0, static_cast<std::size_t>(decimals));
    if (scaled.empty()) scaled = "0";
    // The first dropped digit decides alone, because the digits are those of the magnitude: 0.125
    // to two decimals is "12" followed by 5, so "13".
    if (exact.fraction[static_cast<std::size_t>(decimals)] >= '5') increment(scaled);
    // Keeps at least one digit before the decimals, so the split below cannot run past the front:
    // "05" with two decimals becomes "005".
    while (scaled.size() < static_cast<std::size_t>(decimals) + 1)
        scaled.insert(0, "0");
    std::string whole = scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.find_first_not_of('0') == std::string::npos) whole.clear();
    const std::string tail =
        point ? "." + scaled.substr(scaled.size() - static_cast<std::size_t>(decimals)) : "";

    // Taken from the value before rounding, so -0.001 in "##.##" still prints as "-0.00"; negative
    // zero gets no sign.
    const bool negative = v < 0;
    const int n = static_cast<int>(whole.size());
    const int N = n + (negative ? 1 : 0);
    if (N <= P) {
        // The zero before the point appears only if a position is left for it: in "#.#", 0.5 gives
        // "0.5" but -0.5 gives "-.5".
        const bool loneZero = n == 0 && P - N >= 1;
        return std::string(static_cast<std::size_t>(P - N - (loneZero ? 1 : 0)), ' ') +
               (negative ? "-" : "") + (loneZero ? "0" : whole) + tail;
    }
    if (N - P <= 4) return "%" + std::string(negative ? "-" : "") + whole + tail;

    // P - 1 digits before the point; a one-position field without decimals
    // keeps one digit.
    int before = P - 1;
    if (before + decimals == 0) before = 1;
    const auto S = static_cast<std::size_t>(before + decimals);
    // Rounding starts again from the exact digits, not from the rounded ones above, so it happens
    // once: 1499999.5 in "#" gives "% 1.E+06", where rounding twice would give 2.
    std::string all = exact.whole + exact.fraction;
    const std::size_t first = all.find_first_not_of('0');
    int exponent = static_cast<int>(exact.whole.size()) - 1 - static_cast<int>(first);
    if (exact.whole.empty()) exponent = -1 - static_cast<int>(first);
    std::string digits = all.substr(first, S);
    digits.resize(S, '0');
    if (first + S < all.size() && all[first + S] >= '5') increment(digits);
    // A carry out of the top digit leaves one digit too many; the last is a zero and goes, and the
    // exponent rises: 999999 in "#" becomes "10", then "1" with exponent 6.
    if (digits.size() > S) {
        digits.pop_back();
        ++exponent;
    }
    // The point stands after `before` digits instead of after the first, so the exponent shrinks
    // to match: 12345678 in "###" has exponent 7 and shows as "% 12.E+06".
    const int shown = exponent - before + 1;
    return "%" + std::string(negative ? "-" : " ") +
           digits.substr(0, static_cast<std::size_t>(before)) + "." +
           digits.substr(static_cast<std::size_t>(before)) + "E" + (shown < 0 ? "-" : "+") +
           twoDigits(std::abs(shown));
}

struct Field {
    int P = 0, D = 0;
    bool point = false;
};

// Splits the whole picture before formatting, so a field that is too wide, or a picture without
// fields, is refused even when there are no values.
std::optional<std::string> referencePicture(std::string_view picture,
                                            const std::vector<float>& values) {
    std::size_t i = picture.find('#');
    const std::string_view lead = picture.substr(0, std::min(i, picture.size()));
    std::vector<std::pair<Field, std::string_view>> segments;
    while (i < picture.size()) {
        Field f;
        while (i < picture.size() && picture[i] == '#')
            ++f.P, ++i;
        // A point counts only after a "#"; in ".##" it belongs to the leading text and the field
        // has no decimals.
        if (i < picture.size() && picture[i] == '.') {
            f.point = true;
            ++i;
            while (i < picture.size() && picture[i] == '#')
                ++f.D, ++i;
        }
        if ((f.point ? f.P + 1 + f.D : f.P) > 24) return std::nullopt;
        const std::size_t next = std::min(picture.find('#', i), picture.size());
        segments.emplace_back(f, picture.substr(i, next - i));
        i = next;
    }
    if (segments.empty()) return std::nullopt;
    std::string out;
    // Values beyond the last field start the picture over, leading text included; text behind
    // fields that get no value is not written.
    for (std::size_t k = 0; k < values.size(); ++k) {
        const auto& [f, text] = segments[k % segments.size()];
        if (k % segments.size() == 0) out += lead;
        // Always holds a text: the caller passes finite values and the widths were checked above,
        // which are the two grounds for refusal.
        out += *referenceField(values[k], f.P, f.D, f.point);
        out += text;
    }
    return out;
}

// Only a RuntimeFailure with the expected message counts as a refusal; any other exception type
// passes through and ends the run.
template <typename Call> std::optional<std::string> refusedOrText(Call call) {
    try {
        return call();
    } catch (const RuntimeFailure& failure) {
        check(std::string(failure.what()) == kIllegalFunctionCall, "another failure");
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Returning -1 tells libFuzzer to keep the input out of the corpus.
    if (size > 2048) return -1;
    fuzz::Bytes bytes(data, size);

    // One field on its own, any value.
    const float single = bytes.floatBits();
    // Widths reach past the limit of 24 so that refusals are tried too.
    const int P = bytes.inRange(1, 25), D = bytes.inRange(0, 24);
    const bool point = bytes.byte() & 1;
    const auto field = refusedOrText([&] { return formatField(single, P, D, point); });
    check(field == referenceField(single, P, D, point), "field differs");

    // A picture with finite values, also printed on the screen.
    std::vector<float> values(bytes.byte() % 8);
    for (float& v : values) {
        v = bytes.floatBits();
        // referencePicture dereferences each field's result, so a value that would be refused must
        // not get there.
        if (!std::isfinite(v)) v = 0;
    }
    const int row = bytes.inRange(1, 30), column = bytes.inRange(1, 80);
    const std::string_view picture = bytes.rest();
    const auto text = refusedOrText([&] { return formatPicture(picture, values); });
    check(text == referencePicture(picture, values), "picture differs");

    test::ScriptedPlatform platform;
    fuzz::failAfterTheScript(platform);
    ScreenDevice device(platform);
    device.setScreenMode();
    device.console().placeCursor(row, column);
    // An empty string stands for success: only whether printing refuses is compared, not the text
    // on the screen.
    const auto printed = refusedOrText([&] {
        vorb::printFormatted(device.console(), picture, values);
        return std::string();
    });
    check(printed.has_value() == text.has_value(), "printing refuses otherwise");
    return 0;
}
