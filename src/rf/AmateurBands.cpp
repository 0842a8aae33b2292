// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/AmateurBands.h"

#include <algorithm>
#include <cctype>

namespace vorb::rf {
namespace {

constexpr double MHz = 1e6;
constexpr AmateurBand kBands[] = {
    {"160m", 1.8 * MHz, 2.0 * MHz},      {"80m", 3.5 * MHz, 4.0 * MHz},
    {"60m", 5.3305 * MHz, 5.4065 * MHz}, {"40m", 7.0 * MHz, 7.3 * MHz},
    {"30m", 10.1 * MHz, 10.15 * MHz},    {"20m", 14.0 * MHz, 14.35 * MHz},
    {"17m", 18.068 * MHz, 18.168 * MHz}, {"15m", 21.0 * MHz, 21.45 * MHz},
    {"12m", 24.89 * MHz, 24.99 * MHz},   {"10m", 28.0 * MHz, 29.7 * MHz},
    {"6m", 50.0 * MHz, 54.0 * MHz},
};

} // namespace

std::span<const AmateurBand> amateurBands() {
    return kBands;
}

std::optional<AmateurBand> findBand(std::string_view name) {
    for (const AmateurBand& band : kBands) {
        if (band.name.size() != name.size()) continue;
        if (std::equal(name.begin(), name.end(), band.name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return band;
    }
    return std::nullopt;
}

double bandCutoff(const AmateurBand& band, double margin) {
    return band.upper * (1 + margin);
}

std::array<double, 4> bandHarmonics(const AmateurBand& band) {
    return {2 * band.lower, 3 * band.lower, 4 * band.lower, 5 * band.lower};
}

CutoffWindow bandCutoffWindow(const AmateurBand& band, double margin) {
    return {bandCutoff(band, margin), 2 * band.lower / (1 + margin)};
}

} // namespace vorb::rf
