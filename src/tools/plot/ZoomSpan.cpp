// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/ZoomSpan.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorb::plot {

namespace {

// Picks the frequency band of the zoom panel and the points at which its curves are sampled.
// zoomSpan gives each curve a level from its RL at foHz, walks the sweep outward until no curve
// reaches its level, bisects that last step, then widens and clamps the result. zoomFrequencies
// lays an even grid with extra frequencies over a span and hands it on for refinement. Levels and
// samples are matched by index, so the sampler must return the same curves in the same order at
// every frequency.
constexpr double kLevel = 10, kBelowFo = 3, kLeastAtFo = 6; // dB
constexpr double kWidening = 0.25;
constexpr double kWithoutPeak = 0.1; // of fo, either side
constexpr int kZoomPoints = 101;
constexpr int kHalvings = 40; // of the step in which a peak ends

// Each curve's level, none for a curve with no peak at fo.
std::vector<std::optional<double>> levelsAt(double foHz, const CurveSampler& sample) {
    std::vector<std::optional<double>> levels;
    for (const CurveSample& c : sample(foHz)) {
        // The negated comparison also sends a NaN RL here. With an RL of 20 dB at fo the level is
        // min(10, 17) = 10, with 8 dB it is 5, and with 4 dB there is none.
        if (!(c.RL >= kLeastAtFo))
            levels.emplace_back();
        else
            levels.emplace_back(std::min(kLevel, c.RL - kBelowFo));
    }
    return levels;
}

bool anyAbove(const std::vector<std::optional<double>>& levels,
              const std::vector<CurveSample>& samples) {
    for (std::size_t k = 0; k < levels.size(); ++k)
        if (levels[k] && samples[k].RL >= *levels[k]) return true;
    return false;
}

// From fo along the frequencies (by `step`, +1 or -1) to where the last of
// the curves' peaks falls below its level, found between the frequencies,
// or the last of them.
double edgeOfPeaks(const std::vector<double>& fHz, std::size_t from, int step,
                   std::vector<std::optional<double>> levels, const CurveSampler& sample) {
    std::optional<double> inside;
    for (auto i = static_cast<std::ptrdiff_t>(from);
         i >= 0 && i < static_cast<std::ptrdiff_t>(fHz.size()); i += step) {
        const double f = fHz[static_cast<std::size_t>(i)];
        const std::vector<CurveSample> s = sample(f);
        if (anyAbove(levels, s)) {
            // A curve that has dropped below its level is out for good, so a second hump of it
            // farther out cannot stretch the span. The levels are a copy, so the walk to the other
            // side still starts with all of them.
            for (std::size_t k = 0; k < levels.size(); ++k)
                if (levels[k] && !(s[k].RL >= *levels[k])) levels[k].reset();
            inside = f;
            continue;
        }
        // With no frequency inside a peak yet there is no step to bisect.
        if (!inside) return f;
        // A curve still reaches its level at `in` and none does at `out`; this holds in both
        // directions, as `in` may be the higher one.
        double in = *inside, out = f;
        for (int halving = 0; halving < kHalvings; ++halving) {
            const double middle = (in + out) / 2;
            (anyAbove(levels, sample(middle)) ? in : out) = middle;
        }
        return out;
    }
    return step > 0 ? fHz.back() : fHz.front();
}

} // namespace

FrequencySpan zoomSpan(const std::vector<double>& fHz, double foHz, const CurveSampler& sample) {
    const double first = fHz.front(), last = fHz.back();
    const auto levels = levelsAt(foHz, sample);
    FrequencySpan peak{foHz * (1 - kWithoutPeak), foHz * (1 + kWithoutPeak)};
    if (std::any_of(levels.begin(), levels.end(), [](const auto& l) { return l.has_value(); })) {
        // The first frequency above foHz: in 1, 2, 3 with fo at 2, i is 2, so the downward walk
        // starts at 2 and the upward one at 3.
        const auto above = std::upper_bound(fHz.begin(), fHz.end(), foHz);
        const auto i = static_cast<std::size_t>(above - fHz.begin());
        peak = {i > 0 ? edgeOfPeaks(fHz, i - 1, -1, levels, sample) : first,
                i < fHz.size() ? edgeOfPeaks(fHz, i, +1, levels, sample) : last};
        const double widening = kWidening * (peak.high - peak.low);
        peak = {peak.low - widening, peak.high + widening};
    }
    return {std::max(first, peak.low), std::min(last, peak.high)};
}

std::vector<double> zoomFrequencies(const FrequencySpan& span, const std::vector<double>& extraHz,
                                    const CurveSampler& sample) {
    std::vector<double> f;
    for (int i = 0; i < kZoomPoints; ++i)
        f.push_back(span.low + (span.high - span.low) * i / (kZoomPoints - 1));
    for (double e : extraHz)
        if (e > span.low && e < span.high) f.push_back(e);
    std::sort(f.begin(), f.end());
    // unique drops only neighbours that are exactly equal, so the sort has to come first.
    f.erase(std::unique(f.begin(), f.end()), f.end());
    return refinedFrequencies(std::move(f), true, sample);
}

} // namespace vorb::plot
