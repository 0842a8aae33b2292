// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The frequencies of the plot's zoom: a second RL panel on a linear axis
// around fo, wide enough to show the whole of the match's peak and the skirts
// either side of it, sampled on its own so that the peak keeps its shape at
// the panel's scale.
#include "tools/plot/AdaptiveSweep.h"

#include <vector>

namespace vorb::plot {

struct FrequencySpan {
    double low = 0, high = 0; // Hz
};

// A curve's peak reaches down to where its RL falls below the level: 10 dB
// (an SWR of 1.9), or 3 dB under its RL at fo when that is below 13 dB; a
// curve with less than 6 dB at fo has no peak to show. The span holds every
// curve's peak from fo out to where the last of them falls below its level
// (walked along `fHz`, ascending, and found between its frequencies),
// widened by a quarter of its width each side, and stays within `fHz`.
// Without any peak: fo ± 10 %, within `fHz`.
FrequencySpan zoomSpan(const std::vector<double>& fHz, double foHz, const CurveSampler& sample);

// Evenly spaced points over the span with the given frequencies that lie in
// it, refined for a panel of the span's own linear axis.
std::vector<double> zoomFrequencies(const FrequencySpan& span, const std::vector<double>& extraHz,
                                    const CurveSampler& sample);

} // namespace vorb::plot
