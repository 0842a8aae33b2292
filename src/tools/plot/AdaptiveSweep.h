// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// The plot's own frequencies: the user's sweep, with points added wherever a
// drawn curve bends too sharply between its samples, so that a loop on the
// Smith chart is drawn round and a narrow peak keeps its shape. Only the
// plot uses them; the CSV and the other files keep the user's grid.
#include <complex>
#include <functional>
#include <vector>

namespace vorb::plot {

// What one curve of one network shows at one frequency.
struct CurveSample {
    std::complex<double> gamma; // on the Smith chart
    double G = 0, RL = 0;       // dB
};

// Every drawn curve's sample at one frequency, always in the same order.
using CurveSampler = std::function<std::vector<CurveSample>(double fHz)>;

struct RefineSettings {
    double maxTurnDeg = 4;                 // between two neighbouring drawn segments
    double minSegmentPixels = 0.5;         // a shorter segment is left as it is
    double smithRadius = 175;              // plot units: the chart's radius
    double panelWidth = 660;               // the frequency axis's length
    double pixelsPerDb = 3;                // of the response panels, roughly
    double lowestG = -100, highestRL = 60; // the panels clip beyond these
    int rounds = 24;
    std::size_t mostPoints = 40000;
};

// The turn in degrees between segment a->b and segment b->c; 0 when either
// is shorter than `shortest`.
double turnDeg(std::complex<double> a, std::complex<double> b, std::complex<double> c,
               double shortest);

// The frequencies, ascending, with midpoints (in the logarithm of the
// frequency, or linear) added until every drawn curve turns by at most
// maxTurnDeg between neighbouring segments, or the limits are reached.
std::vector<double> refinedFrequencies(std::vector<double> fHz, bool linear,
                                       const CurveSampler& sample, const RefineSettings& s = {});

} // namespace vorb::plot
