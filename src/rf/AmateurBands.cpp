// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/AmateurBands.h"

#include "base/DecimalText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vorb::rf {

namespace {

// Turns band names and typed megahertz ranges into bands in hertz, and derives from a band's edges
// the design frequency, the harmonics and the limits for a filter's cutoff. One fixed table feeds
// the default list, the parser and the lookup, and its rows pass through one conversion. A list is
// cut into words that are parsed one at a time, so a single bad word throws and no bands are
// returned.
constexpr double kHertzPerMegahertz = 1e6;

constexpr BandEdges kBands[] = {
    {"160m", 1.8, 2.0},    {"80m", 3.5, 4.0},    {"60m", 5.3515, 5.3665}, {"40m", 7.0, 7.3},
    {"30m", 10.1, 10.15},  {"20m", 14.0, 14.35}, {"17m", 18.068, 18.168}, {"15m", 21.0, 21.45},
    {"12m", 24.89, 24.99}, {"10m", 28.0, 29.7},  {"6m", 50.0, 54.0},
};
// Must equal a table name exactly, since the default list ends after the row that matches; with no
// match 6m would be included too.
constexpr std::string_view kLastHfBand = "10m";

Band bandOf(const BandEdges& e) {
    return {e.name, e.low_MHz * kHertzPerMegahertz, e.high_MHz * kHertzPerMegahertz};
}

bool readMegahertz(std::string_view text, double& MHz) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = fromChars(text.data(), end, MHz);
    // The number must use up the whole text, so trailing characters are refused, and so are
    // infinities and NaN.
    return error == std::errc{} && stop == end && std::isfinite(MHz);
}

std::string bandNames() {
    std::string names;
    for (const BandEdges& e : kBands)
        names += std::string(names.empty() ? "" : " ") + e.name;
    return names;
}

} // namespace

double Band::design_Hz() const {
    return std::sqrt(low_Hz * high_Hz);
}

std::span<const BandEdges> amateurBands() {
    return kBands;
}

std::vector<Band> defaultHfBands() {
    std::vector<Band> bands;
    for (const BandEdges& e : kBands) {
        bands.push_back(bandOf(e));
        if (e.name == kLastHfBand) break;
    }
    return bands;
}

Band parseBand(std::string_view text) {
    for (const BandEdges& e : kBands)
        if (text == e.name) return bandOf(e);
    // Searching from index 1 keeps a leading minus sign from being taken for the range's dash.
    const std::size_t dash = text.find('-', 1);
    double low = 0, high = 0;
    if (dash != std::string_view::npos && readMegahertz(text.substr(0, dash), low) &&
        readMegahertz(text.substr(dash + 1), high)) {
        if (low > 0 && low < high)
            return {std::string(text), low * kHertzPerMegahertz, high * kHertzPerMegahertz};
        throw std::invalid_argument(
            "band '" + std::string(text) +
            "': a range's low edge must be above 0 and below its high edge");
    }
    throw std::invalid_argument("unknown band '" + std::string(text) + "' (" + bandNames() +
                                ", or a range in MHz such as 3.5-4.0)");
}

std::vector<Band> parseBands(std::string_view list) {
    std::vector<Band> bands;
    constexpr std::string_view kSeparators = " ,";
    for (std::size_t at = list.find_first_not_of(kSeparators); at != std::string_view::npos;) {
        // The last word has no separator after it; min turns the resulting npos into the list's
        // length.
        const std::size_t end = std::min(list.find_first_of(kSeparators, at), list.size());
        bands.push_back(parseBand(list.substr(at, end - at)));
        at = list.find_first_not_of(kSeparators, end);
    }
    if (bands.empty()) throw std::invalid_argument("no band named");
    return bands;
}

std::optional<Band> findBand(std::string_view name) {
    for (const BandEdges& e : kBands) {
        const std::string_view bandName = e.name;
        if (bandName.size() == name.size() &&
            std::equal(name.begin(), name.end(), bandName.begin(), [](char a, char b) {
                // Only the caller's letter is lowered, which suffices because the table's names
                // are lower case. The cast is needed because tolower is undefined for negative
                // char values other than EOF.
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return bandOf(e);
    }
    return std::nullopt;
}

double bandCutoff(const Band& band, double margin) {
    return band.high_Hz * (1 + margin);
}

std::array<double, 4> bandHarmonics(const Band& band) {
    return {2 * band.low_Hz, 3 * band.low_Hz, 4 * band.low_Hz, 5 * band.low_Hz};
}

// For 40m at margin 0.10 this gives 7.3 * 1.1 = 8.03 MHz to 14.0 / 1.1 = 12.73 MHz. A wide band
// leaves no window: 3-6 gives fcMin 6.6 above fcMax 5.45, which the caller must expect.
CutoffWindow bandCutoffWindow(const Band& band, double margin) {
    return {bandCutoff(band, margin), 2 * band.low_Hz / (1 + margin)};
}

} // namespace vorb::rf
