// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/StandardValues.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vorb::rf {
namespace {

// The printed values. The two-digit series and E192 are not the rounded
// powers of ten at every step (27 to 47 and 82 in E24, 920 in E192), so they
// are listed as published rather than computed.
constexpr std::uint16_t kE6[] = {10, 15, 22, 33, 47, 68};
constexpr std::uint16_t kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::uint16_t kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                  33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::uint16_t kE48[] = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                  178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                  316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                  562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr std::uint16_t kE96[] = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
constexpr std::uint16_t kE192[] = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123,
    124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189,
    191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291,
    294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690,
    698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

struct SeriesEntry {
    ESeries series;
    std::string_view name;
    // One decade in strictly rising order: floorPlace searches it by halves, and its length is the
    // number of steps per decade.
    std::span<const std::uint16_t> mantissas;
    int digits; // printed digits: the first value is 10^(digits-1)
};

// The rows must stand in the order of the enumerators' numeric values, since entry() indexes by
// them without a search.
constexpr std::array<SeriesEntry, 6> kSeries{{
    {ESeries::E6, "E6", kE6, 2},
    {ESeries::E12, "E12", kE12, 2},
    {ESeries::E24, "E24", kE24, 2},
    {ESeries::E48, "E48", kE48, 3},
    {ESeries::E96, "E96", kE96, 3},
    {ESeries::E192, "E192", kE192, 3},
}};

const SeriesEntry& entry(ESeries series) {
    return kSeries[static_cast<std::size_t>(series)];
}

long floorDiv(long a, long b) {
    // Division in C++ truncates toward zero, so a negative quotient with a remainder needs one
    // less: -1 over 12 gives 0, corrected to -1. Without this, places below 0 would index before
    // the start of the mantissas.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// 10^e, exact for the exponents parts need (up to 10^22 a double holds it).
double powerOfTen(int e) {
    // The sign of e is dropped; for a negative exponent the caller passes its magnitude and
    // divides.
    double p = 1.0;
    for (int i = 0; i < std::abs(e); ++i)
        p *= 10.0;
    return p;
}

} // namespace

std::optional<ESeries> parseSeries(std::string_view name) {
    for (const SeriesEntry& s : kSeries) {
        // The lengths are compared first because std::equal reads as many characters of the
        // series' name as the given text has.
        if (name.size() == s.name.size() &&
            std::equal(name.begin(), name.end(), s.name.begin(), [](char a, char b) {
                // The given character alone is raised, so "e12" finds E12. The cast is needed
                // because toupper is undefined for negative char values.
                return std::toupper(static_cast<unsigned char>(a)) == b;
            }))
            return s.series;
    }
    return std::nullopt;
}

std::string_view seriesName(ESeries series) {
    return entry(series).name;
}

std::span<const std::uint16_t> seriesMantissas(ESeries series) {
    return entry(series).mantissas;
}

int stepsPerDecade(ESeries series) {
    return static_cast<int>(entry(series).mantissas.size());
}

// Place 0 is the value 1, and places run through the decades in both directions. In E12, k = 13 is
// decade 1, index 1: 12 with e = 0, so 12. k = -1 is decade -1, index 11: 82 with e = -2, so 0.82.
double standardValue(ESeries series, long k) {
    const SeriesEntry& s = entry(series);
    const long n = static_cast<long>(s.mantissas.size());
    const long decade = floorDiv(k, n);
    const double printed = s.mantissas[static_cast<std::size_t>(k - decade * n)];
    // One rounding: the printed integer times or over an exact power of ten.
    const int e = static_cast<int>(decade) - (s.digits - 1);
    // Negative powers are divided by, not multiplied in, because 0.01 has no exact double while
    // 100 has.
    return e >= 0 ? printed * powerOfTen(e) : printed / powerOfTen(-e);
}

// Finds the largest k whose standard value is at or below the value: the logarithm gives a first
// guess, which is then corrected. For 13 in E12 the decade is 1 and scaled is 13; the first
// mantissa above is 15 at index 2, so k = 12 + 2 - 1 = 13, the value 12. The negated range test
// refuses NaN as well.
long floorPlace(ESeries series, double value) {
    // The series covers the values parts have: above 0, within the range of a double.
    if (!(value >= 1e-250 && value <= 1e250))
        throw std::invalid_argument("no standard value lies near " + std::to_string(value));
    const long n = stepsPerDecade(series);
    const double decade = std::floor(portable::log10(value));
    const auto& m = entry(series).mantissas;
    const double scaled =
        value / portable::pow(10.0, decade) * powerOfTen(entry(series).digits - 1);
    const auto above = std::upper_bound(m.begin(), m.end(), scaled);
    // When scaled lies below the first mantissa, above is m.begin() and k becomes the last step of
    // the decade before.
    long k = static_cast<long>(decade) * n + static_cast<long>(above - m.begin()) - 1;
    // The logarithm may be a step off near a printed value: settle on the
    // exact values themselves.
    while (standardValue(series, k) > value)
        --k;
    // Together the two loops leave standardValue(k) <= value < standardValue(k + 1), which
    // nearestPlace and neighbourValues build on.
    while (standardValue(series, k + 1) <= value)
        ++k;
    return k;
}

long nearestPlace(ESeries series, double value) {
    // Nearness is by ratio, not difference. For 11 in E12, 12 / 11 = 1.091 is less than 11 / 10 =
    // 1.1, so 12 is chosen though both lie 1 away. Equal ratios go to the upper value.
    const long k = floorPlace(series, value);
    const double below = standardValue(series, k);
    const double above = standardValue(series, k + 1);
    // value >= sqrt(below * above), without the product.
    return above / value <= value / below ? k + 1 : k;
}

double snapToSeries(ESeries series, double value) {
    return standardValue(series, nearestPlace(series, value));
}

std::vector<double> neighbourValues(ESeries series, double ideal, int perSide) {
    const long k = floorPlace(series, ideal);
    // An exact comparison: an ideal that is off by a rounding error counts as lying between two
    // values.
    const bool onSeries = standardValue(series, k) == ideal;
    // Off the series, place k is itself the first neighbour below, so perSide values lie on either
    // side. On it, k is the ideal, and one more step down keeps the sides equal. With perSide = 2
    // in E12, 13 gives 10, 12, 15, 18, and 12 gives 8.2, 10, 12, 15, 18.
    const long first = k - perSide + 1 - (onSeries ? 1 : 0);
    const long last = k + perSide;
    std::vector<double> values;
    for (long i = first; i <= last; ++i)
        values.push_back(standardValue(series, i));
    return values;
}

} // namespace vorb::rf
