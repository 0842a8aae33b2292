// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// A designed ladder built from standard parts: each part snapped to its
// series, and the search for the set of neighbouring values that matches
// best over a band around fo.
#include "rf/Ladder.h"
#include "rf/StandardValues.h"
#include "rf/Sweep.h"

#include <optional>
#include <vector>

namespace vorb::rf {

// The series each kind of part is bought in; nothing keeps the ideal value.
struct PartSeries {
    std::optional<ESeries> inductors, capacitors;
};

[[nodiscard]] std::optional<ESeries> seriesFor(const PartSeries& series, PartKind kind);

// Every part at the nearest value of its series.
[[nodiscard]] Ladder snapLadder(const Ladder& ideal, const PartSeries& series);

// The ladder's RL (dB) at f with R2 across its far end.
[[nodiscard]] double ladderReturnLossDb(const Ladder& ladder, double f, const Terminations& terms,
                                        const Losses& losses);

// The frequencies the band figure is taken at: fo (1 - band) to fo (1 + band)
// in even steps, fo among them.
[[nodiscard]] std::vector<double> bandFrequencies(double fo, double band);

struct BandMatch {
    double worstRL_dB = 0; // the least RL over the band
    double RL_fo_dB = 0;
};

[[nodiscard]] BandMatch bandMatch(const Ladder& ladder, const std::vector<double>& band, double fo,
                                  const Terminations& terms, const Losses& losses);

struct Combination {
    std::vector<double> values; // F or H, as the ladder's parts
    BandMatch match;
    bool nearest = false; // every part at its nearest value
};

struct CombinationSearch {
    double fo = 0;      // Hz
    double band = 0;    // fraction of fo either side
    int neighbours = 0; // values tried either side of each ideal one
    int tried = 0;
    std::vector<Combination> ranked; // best first, the top ones only
    int nearestRank = 0;             // 1 for the best, among all tried
    BandMatch nearestMatch;          // of the set of nearest values
};

struct SearchSettings {
    double fo = 0; // Hz
    Terminations terms{};
    double band = 0.02;
    int neighbours = 2;
    int keep = 5;
};

// Tries every set of the neighbours of the ideal values, one value a part (a
// part without a series, or held (by index), keeps its value), and ranks them by the worst RL over
// the band, ties by RL at fo.
[[nodiscard]] CombinationSearch bestCombinations(const Ladder& ideal, const PartSeries& series,
                                                 const SearchSettings& settings,
                                                 const Losses& losses,
                                                 const std::vector<bool>& held = {});

} // namespace vorb::rf
