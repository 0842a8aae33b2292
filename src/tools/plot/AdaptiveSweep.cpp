// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "tools/plot/AdaptiveSweep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorb::plot {

namespace {

using Point2 = std::complex<double>;

// The three drawings of one curve sample, in plot units: the Smith chart's,
// and G and RL against the frequency axis, clipped as the panels clip them.
struct Drawn {
    Point2 smith, gain, returnLoss;
};

Drawn drawn(const CurveSample& c, double x, const RefineSettings& s) {
    double G = std::max(c.G, s.lowestG), RL = std::clamp(c.RL, 0.0, s.highestRL);
    Point2 smith = std::isfinite(c.gamma.real()) && std::isfinite(c.gamma.imag())
                       ? c.gamma * s.smithRadius
                       : Point2{};
    return {smith, {x, G * s.pixelsPerDb}, {x, RL * s.pixelsPerDb}};
}

// The frequencies, every curve's sample at each and its drawing there, and
// which points the last round added.
struct Grid {
    std::vector<double> f;
    std::vector<std::vector<CurveSample>> samples;
    std::vector<std::vector<Drawn>> drawings;
    std::vector<bool> added;
};

double segment(Point2 a, Point2 b) {
    return std::abs(b - a);
}

} // namespace

double turnDeg(Point2 a, Point2 b, Point2 c, double shortest) {
    Point2 u = b - a, v = c - b;
    if (std::abs(u) < shortest || std::abs(v) < shortest) return 0;
    return std::abs(std::arg(v / u)) * 180 / std::numbers::pi;
}

std::vector<double> refinedFrequencies(std::vector<double> fHz, bool linear,
                                       const CurveSampler& sample, const RefineSettings& s) {
    if (fHz.size() < 3) return fHz;
    const double low = fHz.front(), high = fHz.back();
    auto xOf = [&](double f) {
        double t = linear ? (f - low) / (high - low) : std::log(f / low) / std::log(high / low);
        return t * s.panelWidth;
    };
    auto drawingsOf = [&](double f, const std::vector<CurveSample>& samples) {
        const double x = xOf(f);
        std::vector<Drawn> d;
        d.reserve(samples.size());
        for (const CurveSample& c : samples)
            d.push_back(drawn(c, x, s));
        return d;
    };
    Grid g{std::move(fHz), {}, {}, {}};
    for (double f : g.f) {
        g.samples.push_back(sample(f));
        g.drawings.push_back(drawingsOf(f, g.samples.back()));
    }
    g.added.assign(g.f.size(), true);

    for (int round = 0; round < s.rounds && g.f.size() < s.mostPoints; ++round) {
        const std::size_t n = g.f.size();
        std::vector<bool> split(n - 1, false);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            // Three points the last round left as they were judged the same
            // then, and asked for no midpoint it could add.
            if (!g.added[i - 1] && !g.added[i] && !g.added[i + 1]) continue;
            for (std::size_t k = 0; k < g.samples[i].size(); ++k) {
                const Drawn& a = g.drawings[i - 1][k];
                const Drawn& b = g.drawings[i][k];
                const Drawn& c = g.drawings[i + 1][k];
                for (auto plane : {&Drawn::smith, &Drawn::gain, &Drawn::returnLoss}) {
                    // Judged where either segment is long enough to see.
                    double longest =
                        std::max(segment(a.*plane, b.*plane), segment(b.*plane, c.*plane));
                    if (longest < s.minSegmentPixels) continue;
                    if (turnDeg(a.*plane, b.*plane, c.*plane, 1e-12) <= s.maxTurnDeg) continue;
                    if (segment(a.*plane, b.*plane) >= s.minSegmentPixels) split[i - 1] = true;
                    if (segment(b.*plane, c.*plane) >= s.minSegmentPixels) split[i] = true;
                }
            }
        }
        Grid next;
        for (std::size_t i = 0; i < n; ++i) {
            next.f.push_back(g.f[i]);
            next.samples.push_back(std::move(g.samples[i]));
            next.drawings.push_back(std::move(g.drawings[i]));
            next.added.push_back(false);
            if (i + 1 == n || !split[i]) continue;
            double a = g.f[i], b = g.f[i + 1];
            if (b - a <= 1e-9 * b) continue; // as fine as a frequency is worth
            double mid = linear ? (a + b) / 2 : std::sqrt(a * b);
            next.f.push_back(mid);
            next.samples.push_back(sample(mid));
            next.drawings.push_back(drawingsOf(mid, next.samples.back()));
            next.added.push_back(true);
        }
        const bool grew = next.f.size() > n;
        g = std::move(next);
        if (!grew) break;
    }
    return g.f;
}

} // namespace vorb::plot
