#include "device/NumberFormat.h"

#include "base/ExactDecimal.h"
#include "base/RuntimeFailure.h"
#include "device/Console.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

// A picture split into the text before its first field and each field with
// the literal text that follows it.
struct Picture {
    std::string_view lead;
    struct Segment {
        PictureField field;
        std::string_view text;
    };
    std::vector<Segment> segments;
};

std::size_t countHashes(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && text[i] == '#')
        ++i;
    return i - start;
}

Picture parsePicture(std::string_view picture) {
    Picture result;
    std::size_t i = picture.find('#');
    result.lead = picture.substr(0, i);
    while (i < picture.size()) {
        PictureField field;
        field.P = static_cast<int>(countHashes(picture, i));
        if (i < picture.size() && picture[i] == '.') {
            field.point = true;
            ++i;
            field.D = static_cast<int>(countHashes(picture, i));
        }
        if (field.width() > kMaxFieldWidth) throw RuntimeFailure(kIllegalFunctionCall);
        const std::size_t next = std::min(picture.find('#', i), picture.size());
        result.segments.push_back({field, picture.substr(i, next - i)});
        i = next;
    }
    if (result.segments.empty()) throw RuntimeFailure(kIllegalFunctionCall);
    return result;
}

} // namespace

std::string formatField(float value, PictureField field) {
    if (!std::isfinite(value) || field.P < 0 || field.D < 0 || field.width() > kMaxFieldWidth)
        throw RuntimeFailure(kIllegalFunctionCall);
    const int P = field.P;
    const int D = field.point ? field.D : 0;
    const bool negative = value < 0; // -0 is not negative
    const ExactDecimal magnitude = exactDecimal(value);

    // The rounded magnitude split at the point; no whole digits below 1.
    std::string scaled = roundToDecimals(magnitude, D);
    const auto decimals = static_cast<std::size_t>(D);
    if (scaled.size() <= decimals) scaled.insert(0, decimals + 1 - scaled.size(), '0');
    std::string whole = scaled.substr(0, scaled.size() - decimals);
    if (whole == "0") whole.clear();
    std::string tail;
    if (field.point) tail.append(".").append(scaled, scaled.size() - decimals);

    const int n = static_cast<int>(whole.size());
    const int N = n + (negative ? 1 : 0);
    if (N <= P) {
        const bool loneZero = n == 0 && P - N >= 1;
        std::string out(static_cast<std::size_t>(P - N - (loneZero ? 1 : 0)), ' ');
        if (negative) out += '-';
        out += loneZero ? "0" : whole;
        return out + tail;
    }
    if (N - P <= 4) return std::string("%") + (negative ? "-" : "") + whole + tail;
    return exponentialForm(magnitude, negative, P, D);
}

std::string formatPicture(std::string_view picture, std::span<const float> values) {
    const Picture parsed = parsePicture(picture);
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Picture::Segment& segment = parsed.segments[i % parsed.segments.size()];
        if (&segment == &parsed.segments.front()) out += parsed.lead;
        out += formatField(values[i], segment.field);
        out += segment.text;
    }
    return out;
}

void printFormatted(Console& console, std::string_view picture, std::span<const float> values) {
    for (char c : formatPicture(picture, values))
        console.outputCharacter(static_cast<std::uint8_t>(c));
    console.lineFeed();
}

} // namespace vorb
