// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The amateur bands a transmitter's tank is switched through and its harmonic
// filter is made for: their edges (ITU Region 2, the widest allocation; 60 m
// the WRC-15 band common to all regions), the frequency a tank is designed
// at, the geometric mean of its edges, so that the tuning runs the same ratio
// either way to the edges, and where a lowpass filter puts its cutoff.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorb::rf {

struct Band {
    std::string name; // "40m", or a range as given: "3.5-4.0"
    double low_Hz = 0, high_Hz = 0;
    double design_Hz() const;
};

struct BandEdges {
    const char* name;
    double low_MHz, high_MHz;
};

// 160m to 6m, lowest first.
std::span<const BandEdges> amateurBands();
// The bands designed when none are named: 160m to 10m.
std::vector<Band> defaultHfBands();

// A band's name from the table, or a range in MHz "LOW-HIGH" with 0 < LOW < HIGH.
// Anything else is refused (std::invalid_argument naming the text and the bands).
Band parseBand(std::string_view text);
// Names or ranges separated by blanks or commas.
std::vector<Band> parseBands(std::string_view list);
// A band of the table by its name, in either case ("40m", "40M").
std::optional<Band> findBand(std::string_view name);

// A harmonic filter's cutoff sits this far above the band's upper edge, so
// that the parts' tolerances do not bring the ripple band's edge (or the
// -3 dB point) into the band.
inline constexpr double kCutoffMargin = 0.10;

// high (1 + margin).
double bandCutoff(const Band& band, double margin = kCutoffMargin);

// The harmonics that matter for the band: 2f to 5f of its lower edge, the
// nearest to the passband of each.
std::array<double, 4> bandHarmonics(const Band& band);

// The cutoffs a standard-value search may choose from: from bandCutoff up to
// the second harmonic of the lower edge over (1 + margin), so that 2f stays
// at least the margin above the cutoff.
struct CutoffWindow {
    double fcMin, fcMax; // Hz
};
CutoffWindow bandCutoffWindow(const Band& band, double margin = kCutoffMargin);

} // namespace vorb::rf
