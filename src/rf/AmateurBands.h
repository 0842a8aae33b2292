// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The amateur bands from 160 m to 6 m, and where a transmitter's harmonic
// lowpass filter puts its cutoff for one of them.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace vorb::rf {

struct AmateurBand {
    std::string_view name; // "40m"
    double lower, upper;   // Hz
};

// The widest edges of ITU Region 2 (the Americas), where the regions differ:
// 160 m 1.8-2.0, 80 m 3.5-4.0, 40 m 7.0-7.3, 10 m 28.0-29.7, 6 m 50-54 MHz.
// 60 m is the span of the five US channels, 5.3305-5.4065 MHz, wider than
// the band of the 2015 World Radio Conference (5.3515-5.3665 MHz).
[[nodiscard]] std::span<const AmateurBand> amateurBands();
// "40m" or "40M"; nothing for any other name.
[[nodiscard]] std::optional<AmateurBand> findBand(std::string_view name);

// The cutoff sits this far above the band's upper edge, so that the parts'
// tolerances do not bring the ripple band's edge (or the -3 dB point) into
// the band.
inline constexpr double kCutoffMargin = 0.10;

// upper (1 + margin).
[[nodiscard]] double bandCutoff(const AmateurBand& band, double margin = kCutoffMargin);

// The harmonics that matter for the band: 2f to 5f of its lower edge, the
// nearest to the passband of each.
[[nodiscard]] std::array<double, 4> bandHarmonics(const AmateurBand& band);

// The cutoffs a standard-value search may choose from: from bandCutoff up to
// the second harmonic of the lower edge over (1 + margin), so that 2f stays
// at least the margin above the cutoff.
struct CutoffWindow {
    double fcMin, fcMax; // Hz
};
[[nodiscard]] CutoffWindow bandCutoffWindow(const AmateurBand& band, double margin = kCutoffMargin);

} // namespace vorb::rf
