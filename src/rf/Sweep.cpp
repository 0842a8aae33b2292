// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Sweep.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace vorb::rf {

double delayOfDenominator(Complex den, Complex dden) {
    return (dden / den).imag();
}

namespace {

// Every figure but S, from the chain matrix and its slope.
PointAnalysis figuresOf(const Ladder& ladder, const AbcdSlope& slope, double f,
                        const Terminations& terms, const Losses& losses) {
    const Abcd& m = slope.m;
    const double R1 = terms.R1, R2 = terms.R2;
    // One denominator gives the gain and the transfer; RL is taken from Zin
    // as returnLossDb takes it, so that both give the same figure.
    const Complex den = terminated(m, R1, R2).den;
    const double den2 = norm(den);
    PointAnalysis p;
    p.f = f;
    p.G_dB = 10.0 * portable::log10(4.0 * R1 * R2 / den2);
    p.Zin = inputImpedance(m, R2);
    p.RL_dB = returnLossDb(p.Zin, R1);
    p.dissipated_dB = partsDissipationDb(ladder, f, losses, R2);
    p.transfer = 2.0 * std::sqrt(R1 * R2) * conj(den) / den2;
    p.groupDelay_s = delayOfDenominator(den, terminated(slope.dm, R1, R2).den);
    return p;
}

} // namespace

PointAnalysis analysePoint(const Ladder& ladder, double f, const Terminations& terms,
                           const Losses& losses, const Reference& ref) {
    const AbcdSlope slope = ladderAbcdSlope(ladder, f, losses);
    PointAnalysis p = figuresOf(ladder, slope, f, terms, losses);
    p.S = sParameters(slope.m, ref.Z01, ref.Z02);
    return p;
}

SweepFigures sweepFigures(const PointAnalysis& p) {
    return {p.G_dB, p.RL_dB, p.dissipated_dB, p.groupDelay_s};
}

// Each figure by the same operations as figuresOf.
SweepFigures sweepFigures(const Ladder& ladder, double f, const Terminations& terms,
                          const Losses& losses, unsigned which) {
    const AbcdSlope slope = ladderAbcdSlope(ladder, f, losses);
    if (which == kEveryFigure) return sweepFigures(figuresOf(ladder, slope, f, terms, losses));
    const Abcd& m = slope.m;
    const double R1 = terms.R1, R2 = terms.R2;
    SweepFigures out;
    if (which & (kGain | kDelay)) {
        const Complex den = terminated(m, R1, R2).den;
        if (which & kGain) out.G_dB = 10.0 * portable::log10(4.0 * R1 * R2 / norm(den));
        if (which & kDelay)
            out.groupDelay_s = delayOfDenominator(den, terminated(slope.dm, R1, R2).den);
    }
    if (which & kReturnLoss) out.RL_dB = returnLossDb(inputImpedance(m, R2), R1);
    if (which & kDissipated) out.dissipated_dB = partsDissipationDb(ladder, f, losses, R2);
    return out;
}

double SweepGrid::operator[](std::size_t i) const {
    if (i + 1 == points) return stop;
    const double last = static_cast<double>(points - 1);
    const double t = static_cast<double>(i) / last;
    return linear ? start + (stop - start) * t : start * ratio_(t);
}

bool SweepGrid::ascends() const {
    if (points < 2) return true;
    // Each frequency is within a few ulps of its exact value: the index's
    // fraction, the power (well under one ulp) and the product each round
    // once, and a fraction off by one ulp moves ratio^t by ln(ratio) ulps.
    // A step of 2^-40 of the frequency (times 6 + ln(ratio)) is thousands of
    // times wider than two such errors. Evenly spaced, each is within a few
    // ulps of the stop, and a step of 8 times 2^-40 of it is as wide.
    constexpr double kMargin = 0x1p-40;
    const double last = static_cast<double>(points - 1);
    const bool ordinary = start > 1e-290 && start < stop && stop < 1e290;
    if (ordinary && linear && (stop - start) / last > kMargin * 8 * stop) return true;
    if (ordinary && !linear) {
        const double logRatio = portable::log(stop / start);
        if (logRatio / last > kMargin * (6 + logRatio)) return true;
    }
    double previous = (*this)[0];
    for (std::size_t i = 1; i < points; ++i) {
        const double f = (*this)[i];
        if (!(previous < f)) return false;
        previous = f;
    }
    return true;
}

std::vector<double> sweepFrequencies(double start, double stop, int points, bool linear) {
    if (points < 2) throw std::invalid_argument("a sweep needs at least 2 points");
    if (!(start < stop)) throw std::invalid_argument("the start must be below the stop");
    if (!linear && !(start > 0)) throw std::invalid_argument("a log sweep must start above 0");
    const SweepGrid grid{start, stop, static_cast<std::size_t>(points), linear};
    std::vector<double> f(grid.size());
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = grid[i];
    return f;
}

std::vector<double> unwrapPhase(const std::vector<double>& wrapped) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    std::vector<double> out(wrapped.size());
    double offset = 0;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        if (i > 0) {
            const double step = wrapped[i] + offset - out[i - 1];
            offset -= kTurn * std::round(step / kTurn);
        }
        out[i] = wrapped[i] + offset;
    }
    return out;
}

std::vector<double> groupDelay(const std::vector<double>& f, const std::vector<Complex>& transfer) {
    std::vector<double> phase(transfer.size());
    for (std::size_t i = 0; i < transfer.size(); ++i)
        phase[i] = arg(transfer[i]);
    phase = unwrapPhase(phase);
    std::vector<double> tau(f.size(), 0.0);
    if (f.size() < 2) return tau;
    const auto slope = [&](std::size_t a, std::size_t b) {
        return -(phase[b] - phase[a]) / (2.0 * std::numbers::pi * (f[b] - f[a]));
    };
    const std::size_t n = f.size();
    tau[0] = slope(0, 1);
    for (std::size_t i = 1; i + 1 < n; ++i)
        tau[i] = slope(i - 1, i + 1);
    tau[n - 1] = slope(n - 2, n - 1);
    return tau;
}

NetworkSweep sweepOfPoints(std::vector<PointAnalysis> points) {
    NetworkSweep s;
    s.groupDelay.reserve(points.size());
    for (const PointAnalysis& p : points)
        s.groupDelay.push_back(p.groupDelay_s);
    s.points = std::move(points);
    return s;
}

NetworkSweep sweepNetwork(const Ladder& ladder, const std::vector<double>& f,
                          const Terminations& terms, const Losses& losses, const Reference& ref) {
    std::vector<PointAnalysis> points;
    points.reserve(f.size());
    for (double fi : f)
        points.push_back(analysePoint(ladder, fi, terms, losses, ref));
    return sweepOfPoints(std::move(points));
}

} // namespace vorb::rf
