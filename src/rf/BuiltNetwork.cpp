// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/BuiltNetwork.h"

#include <algorithm>

namespace vorb::rf {
namespace {

// Steps of the band figure on each side of fo: enough to find the least RL
// of a designed section, whose RL has a single peak near fo.
constexpr int kBandStepsPerSide = 10;

// A part without a series gets its ideal value as the only candidate, so it does not multiply the
// number of sets.
std::vector<double> candidateValues(const Part& part, const PartSeries& series, int perSide) {
    const std::optional<ESeries> s = seriesFor(series, part.kind);
    if (!s) return {part.value};
    return neighbourValues(*s, part.value, perSide);
}

// Sorts the larger RL first. Equal pairs give false both ways, as a sort's ordering must, and the
// stable sort then keeps them in the order tried.
bool betterMatch(const Combination& a, const Combination& b) {
    if (a.match.worstRL_dB != b.match.worstRL_dB) return a.match.worstRL_dB > b.match.worstRL_dB;
    return a.match.RL_fo_dB > b.match.RL_fo_dB;
}

} // namespace

std::optional<ESeries> seriesFor(const PartSeries& series, PartKind kind) {
    return kind == PartKind::inductor ? series.inductors : series.capacitors;
}

Ladder snapLadder(const Ladder& ideal, const PartSeries& series) {
    Ladder built = ideal;
    for (Part& part : built.parts) {
        if (const std::optional<ESeries> s = seriesFor(series, part.kind))
            part.value = snapToSeries(*s, part.value);
    }
    return built;
}

double ladderReturnLossDb(const Ladder& ladder, double f, const Terminations& terms,
                          const Losses& losses) {
    return returnLossDb(inputImpedance(ladderAbcd(ladder, f, losses), terms.R2), terms.R1);
}

// For fo 7 MHz and band 0.02 this gives 21 frequencies from 6.86 to 7.14 MHz, 0.014 MHz apart.
std::vector<double> bandFrequencies(double fo, double band) {
    std::vector<double> f;
    for (int i = -kBandStepsPerSide; i <= kBandStepsPerSide; ++i)
        f.push_back(fo * (1.0 + band * i / kBandStepsPerSide));
    return f;
}

BandMatch bandMatch(const Ladder& ladder, const std::vector<double>& band, double fo,
                    const Terminations& terms, const Losses& losses) {
    BandMatch m;
    m.RL_fo_dB = ladderReturnLossDb(ladder, fo, terms, losses);
    // Starting from the figure at fo gives an empty band a defined result and keeps the worst RL
    // from exceeding RL at fo.
    m.worstRL_dB = m.RL_fo_dB;
    for (double f : band)
        m.worstRL_dB = std::min(m.worstRL_dB, ladderReturnLossDb(ladder, f, terms, losses));
    return m;
}

CombinationSearch bestCombinations(const Ladder& ideal, const PartSeries& series,
                                   const SearchSettings& settings, const Losses& losses,
                                   const std::vector<bool>& heldParts) {
    const std::size_t n = ideal.parts.size();
    std::vector<std::vector<double>> candidates;
    Ladder nearest = snapLadder(ideal, series);
    for (std::size_t i = 0; i < n; ++i) {
        // A list shorter than the ladder leaves the remaining parts free, so the default empty one
        // holds none.
        const bool held = i < heldParts.size() && heldParts[i];
        // A held part's own value has to count as its nearest, or no set could be flagged nearest
        // unless that value were already a standard one.
        if (held) nearest.parts[i] = ideal.parts[i];
        candidates.push_back(
            held ? std::vector<double>{ideal.parts[i].value}
                 : candidateValues(ideal.parts[i], series, std::max(1, settings.neighbours)));
    }
    const std::vector<double> band = bandFrequencies(settings.fo, settings.band);

    CombinationSearch search{settings.fo, settings.band, settings.neighbours, 0, {}, 0, {}};
    Ladder trial = ideal;
    std::vector<Combination> all;
    // An odometer over the candidates, the last part turning fastest.
    std::vector<std::size_t> at(n, 0);
    for (;;) {
        Combination combo{std::vector<double>(n), {}, true};
        for (std::size_t i = 0; i < n; ++i) {
            combo.values[i] = trial.parts[i].value = candidates[i][at[i]];
            // The comparison is exact, so the flag relies on the candidates containing the very
            // double that snapLadder chose.
            combo.nearest = combo.nearest && combo.values[i] == nearest.parts[i].value;
        }
        // Each set costs 22 ladder evaluations, 21 over the band and one at fo, and the number of
        // sets is the product of the candidate counts.
        combo.match = bandMatch(trial, band, settings.fo, settings.terms, losses);
        all.push_back(std::move(combo));
        std::size_t i = n;
        // A digit that reaches its count returns to 0 and carries to the part before it. With
        // counts 2 and 3 the sets run 00, 01, 02, 10, 11, 12; the next carry brings i to 0 and
        // ends the loop.
        while (i > 0 && ++at[i - 1] == candidates[i - 1].size())
            at[--i] = 0;
        if (i == 0) break;
    }
    search.tried = static_cast<int>(all.size());
    std::stable_sort(all.begin(), all.end(), betterMatch);
    // Looked up after the sort, so that the position is the rank, and before the cut to
    // settings.keep, so that the rank is known even when that set is not kept.
    const auto nearestAt =
        std::find_if(all.begin(), all.end(), [](const Combination& c) { return c.nearest; });
    search.nearestRank = static_cast<int>(nearestAt - all.begin()) + 1;
    search.nearestMatch = nearestAt->match;
    all.resize(std::min<std::size_t>(all.size(), static_cast<std::size_t>(settings.keep)));
    search.ranked = std::move(all);
    return search;
}

} // namespace vorb::rf
