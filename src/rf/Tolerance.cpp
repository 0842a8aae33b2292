// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Tolerance.h"

#include "base/WorkerPool.h"
#include "rf/BuiltNetwork.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorb::rf {
namespace {

// A Gaussian spread puts the tolerance at three standard deviations.
constexpr double kSigmasInTolerance = 3.0;

// Figures taken from the chain matrix at one frequency.
double gainAt(const Ladder& ladder, double f, const Terminations& terms, const Losses& losses) {
    return transducerGainDb(ladderAbcd(ladder, f, losses), terms.R1, terms.R2);
}

Ladder atCorner(const Ladder& nominal, const Tolerances& tol, unsigned long corner,
                std::vector<int>& signs) {
    Ladder l = nominal;
    signs.assign(l.parts.size(), 0);
    for (std::size_t i = 0; i < l.parts.size(); ++i) {
        signs[i] = (corner >> i) & 1UL ? 1 : -1;
        l.parts[i].value *= 1.0 + signs[i] * toleranceFor(tol, l.parts[i].kind);
    }
    return l;
}

void keepWorse(Corner& worst, double value, const std::vector<int>& signs, bool lowerIsWorse) {
    if (lowerIsWorse ? value < worst.value : value > worst.value) worst = {value, signs};
}

struct Samples {
    std::vector<double> RL, G2, G3;
};

double sortedPercentile(const std::vector<double>& sorted, double p) {
    const double h = (static_cast<double>(sorted.size()) - 1.0) * p / 100.0;
    const auto lo = static_cast<std::size_t>(std::floor(h));
    if (lo + 1 >= sorted.size()) return sorted.back();
    return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
}

// The values at places of their sorted order, found from a count of the
// values in bins spanning their range: the bins keep the order (a value in
// one is no greater than any in the next), so the value at place k is the
// one at its place among the few values of the bin holding place k.
class OrderStatistics {
public:
    explicit OrderStatistics(const std::vector<double>& values) : v_(values) {
        const auto [lo, hi] = std::minmax_element(v_.begin(), v_.end());
        low_ = *lo;
        const double range = *hi - low_;
        const bool finite =
            std::all_of(v_.begin(), v_.end(), [](double x) { return std::isfinite(x); });
        if (!finite) {
            // No range to bin: every value in the one bin.
            counts_.assign(2, 0);
            counts_[1] = v_.size();
            return;
        }
        const std::size_t bins = std::clamp<std::size_t>(v_.size() / 8, 1, 1 << 16);
        scale_ = range > 0 ? static_cast<double>(bins) / range : 0.0;
        bins_ = bins;
        counts_.assign(bins + 1, 0);
        for (double x : v_)
            ++counts_[binOf(x) + 1];
        for (std::size_t b = 1; b <= bins; ++b)
            counts_[b] += counts_[b - 1];
    }

    double at(std::size_t k) {
        // counts_[b] values lie in the bins before b.
        const auto above = std::upper_bound(counts_.begin(), counts_.end(), k);
        const auto bin = static_cast<std::size_t>(above - counts_.begin()) - 1;
        if (bin != gathered_) {
            inBin_.clear();
            for (double x : v_)
                if (bins_ == 0 || binOf(x) == bin) inBin_.push_back(x);
            gathered_ = bin;
        }
        const auto place = static_cast<std::ptrdiff_t>(k - counts_[bin]);
        std::nth_element(inBin_.begin(), inBin_.begin() + place, inBin_.end());
        return inBin_[static_cast<std::size_t>(place)];
    }

    // The percentile as sortedPercentile takes it from the values sorted.
    double percentile(double p) {
        const double h = (static_cast<double>(v_.size()) - 1.0) * p / 100.0;
        const auto lo = static_cast<std::size_t>(std::floor(h));
        if (lo + 1 >= v_.size()) return at(v_.size() - 1);
        const double low = at(lo);
        const double high = at(lo + 1);
        return low + (h - static_cast<double>(lo)) * (high - low);
    }

private:
    [[nodiscard]] std::size_t binOf(double x) const {
        // (x - low) times a positive scale never decreases as x grows.
        const double at = (x - low_) * scale_;
        return std::min(static_cast<std::size_t>(at), bins_ - 1);
    }

    const std::vector<double>& v_;
    double low_ = 0, scale_ = 0;
    std::size_t bins_ = 0; // 0: the values are not all finite, one bin of them all
    std::vector<std::size_t> counts_;
    std::vector<double> inBin_;
    std::size_t gathered_ = static_cast<std::size_t>(-1);
};

// As from the values sorted, in a time that grows with their number alone.
Distribution distribution(std::vector<double>& values, bool lowerIsWorse) {
    Distribution d;
    d.worst = lowerIsWorse ? *std::min_element(values.begin(), values.end())
                           : *std::max_element(values.begin(), values.end());
    OrderStatistics sorted(values);
    d.p5 = sorted.percentile(5);
    d.median = sorted.percentile(50);
    d.p95 = sorted.percentile(95);
    return d;
}

// The same of the figures figure(m) of measures m that fall as the figure
// rises, with only the figures at the places asked for worked out: the
// figure's k-th least is figure() of the (n - 1 - k)-th least measure.
template <typename Figure>
Distribution distributionOf(std::vector<double>& measures, const Figure& figure,
                            bool lowerIsWorse) {
    const std::size_t n = measures.size();
    Distribution d;
    d.worst = figure(lowerIsWorse ? *std::max_element(measures.begin(), measures.end())
                                  : *std::min_element(measures.begin(), measures.end()));
    OrderStatistics sorted(measures);
    const auto percentile = [&](double p) {
        const double h = (static_cast<double>(n) - 1.0) * p / 100.0;
        const auto lo = static_cast<std::size_t>(std::floor(h));
        if (lo + 1 >= n) return figure(sorted.at(0));
        // Asked for in increasing places of the measures.
        const double high = figure(sorted.at(n - 2 - lo));
        const double low = figure(sorted.at(n - 1 - lo));
        return low + (h - static_cast<double>(lo)) * (high - low);
    };
    d.p95 = percentile(95);
    d.median = percentile(50);
    d.p5 = percentile(5);
    return d;
}

} // namespace

double toleranceFor(const Tolerances& tol, PartKind kind) {
    return kind == PartKind::inductor ? tol.inductors : tol.capacitors;
}

ToleranceFigures toleranceFigures(const Ladder& ladder, double fo, const Terminations& terms,
                                  const Losses& losses) {
    return {ladderReturnLossDb(ladder, fo, terms, losses), gainAt(ladder, 2 * fo, terms, losses),
            gainAt(ladder, 3 * fo, terms, losses)};
}

WorstCase worstCaseCorners(const Ladder& nominal, const Tolerances& tol, double fo,
                           const Terminations& terms, const Losses& losses) {
    WorstCase w;
    const unsigned long corners = 1UL << nominal.parts.size();
    for (unsigned long corner = 0; corner < corners; ++corner) {
        std::vector<int> signs;
        const ToleranceFigures f =
            toleranceFigures(atCorner(nominal, tol, corner, signs), fo, terms, losses);
        if (corner == 0) {
            w = {{f.RL_fo_dB, signs}, {f.G_2fo_dB, signs}, {f.G_3fo_dB, signs}};
            continue;
        }
        keepWorse(w.RL_fo_dB, f.RL_fo_dB, signs, true);
        keepWorse(w.G_2fo_dB, f.G_2fo_dB, signs, false);
        keepWorse(w.G_3fo_dB, f.G_3fo_dB, signs, false);
    }
    return w;
}

TrialSampler::TrialSampler(const Ladder& nominal, const Tolerances& tol, Spread spread,
                           std::uint64_t seed)
    : nominal_(nominal), spread_(spread), seed_(seed) {
    for (const Part& part : nominal.parts)
        tol_.push_back(toleranceFor(tol, part.kind));
}

// SplitMix64: a state stepped by the golden ratio's 64 bits, each step mixed
// into the draw. A trial's stream starts from the seed and its index mixed.
class TrialSampler::Stream {
public:
    Stream(std::uint64_t seed, std::uint64_t trial) : state_(mix(seed ^ mix(trial + kStep))) {}

    // In [0, 1): the top 53 bits, every double on a grid of 2^-53.
    double unit() {
        state_ += kStep;
        return static_cast<double>(mix(state_) >> 11) * 0x1.0p-53;
    }

private:
    static constexpr std::uint64_t kStep = 0x9e3779b97f4a7c15ULL;
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

double TrialSampler::deviation(Stream& stream) const {
    if (spread_ == Spread::uniform) return 2.0 * stream.unit() - 1.0;
    for (;;) {
        // Box-Muller; 1 - unit() is in (0, 1], so the logarithm is finite.
        const double r = std::sqrt(-2.0 * std::log(1.0 - stream.unit()));
        const double z = r * std::cos(2.0 * std::numbers::pi * stream.unit()) / kSigmasInTolerance;
        if (std::fabs(z) <= 1.0) return z;
    }
}

template <typename Set> void TrialSampler::draw(std::uint64_t index, const Set& set) const {
    Stream stream(seed_, index);
    for (std::size_t i = 0; i < nominal_.parts.size(); ++i)
        set(i, nominal_.parts[i].value * (1.0 + tol_[i] * deviation(stream)));
}

void TrialSampler::drawInto(std::uint64_t index, LadderFigures& figures) const {
    draw(index, [&](std::size_t i, double value) { figures.setValue(i, value); });
}

Ladder TrialSampler::trial(std::uint64_t index) const {
    Ladder l = nominal_;
    draw(index, [&](std::size_t i, double value) { l.parts[i].value = value; });
    return l;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return sortedPercentile(values, p);
}

MonteCarloResult monteCarlo(const Ladder& nominal, const Tolerances& tol, double fo,
                            const Terminations& terms, const Losses& losses,
                            const MonteCarloSettings& settings, WorkerPool* workers) {
    const TrialSampler sampler(nominal, tol, settings.spread, settings.seed);
    const auto n = static_cast<std::size_t>(std::max(settings.trials, 1));
    Samples s;
    s.RL.resize(n);
    s.G2.resize(n);
    s.G3.resize(n);
    // Every trial draws its own parts and works out its own figures into its
    // own place, a block of trials at a time on every thread: the figures
    // are the same for any number of threads.
    constexpr std::size_t kTrialsAtOnce = 4096;
    const LadderFigures nominalFigures(nominal, terms, losses);
    const auto evaluate = [&](std::size_t block) {
        LadderFigures figures = nominalFigures;
        const std::size_t end = std::min(n, (block + 1) * kTrialsAtOnce);
        for (std::size_t k = block * kTrialsAtOnce; k < end; ++k) {
            sampler.drawInto(k, figures);
            s.RL[k] = figures.reflection2(fo);
            s.G2[k] = figures.denominator2(2 * fo);
            s.G3[k] = figures.denominator2(3 * fo);
        }
    };
    const std::size_t blocks = (n + kTrialsAtOnce - 1) / kTrialsAtOnce;
    if (workers && blocks > 1)
        workers->forEach(blocks, evaluate);
    else
        for (std::size_t b = 0; b < blocks; ++b)
            evaluate(b);
    // RL >= minRL: |Gamma|^2 clearly below 10^(-minRL / 10) passes, clearly
    // above fails, and the few in between are worked out.
    const double threshold = std::pow(10.0, -settings.minRL_dB / 10.0);
    const auto passed =
        static_cast<std::size_t>(std::count_if(s.RL.begin(), s.RL.end(), [&](double m) {
            if (m < threshold * (1 - 1e-9)) return true;
            if (m > threshold * (1 + 1e-9)) return false;
            return LadderFigures::returnLossOf(m) >= settings.minRL_dB;
        }));
    MonteCarloResult r;
    r.trials = static_cast<int>(n);
    const auto gain = [&](double m) { return nominalFigures.gainOf(m); };
    const auto spread = [&](std::size_t figure) {
        if (figure == 0) r.RL_fo_dB = distributionOf(s.RL, LadderFigures::returnLossOf, true);
        if (figure == 1) r.G_2fo_dB = distributionOf(s.G2, gain, false);
        if (figure == 2) r.G_3fo_dB = distributionOf(s.G3, gain, false);
    };
    if (workers && blocks > 1)
        workers->forEach(3, spread);
    else
        for (std::size_t figure = 0; figure < 3; ++figure)
            spread(figure);
    r.yield = static_cast<double>(passed) / static_cast<double>(n);
    return r;
}

SpreadBand monteCarloBand(const Ladder& nominal, const Tolerances& tol,
                          const std::vector<double>& f, const Terminations& terms,
                          const Losses& losses, const MonteCarloSettings& settings) {
    const TrialSampler sampler(nominal, tol, settings.spread, settings.seed);
    const auto n = static_cast<std::size_t>(std::max(settings.trials, 1));
    std::vector<std::vector<double>> G(f.size()), RL(f.size());
    // The trials of monteCarlo, their figures worked out as it works them out.
    LadderFigures figures(nominal, terms, losses);
    for (std::size_t t = 0; t < n; ++t) {
        sampler.drawInto(t, figures);
        for (std::size_t i = 0; i < f.size(); ++i) {
            G[i].push_back(figures.gainDb(f[i]));
            RL[i].push_back(figures.returnLossDb(f[i]));
        }
    }
    SpreadBand band;
    band.f = f;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const Distribution g = distribution(G[i], false);
        const Distribution rl = distribution(RL[i], true);
        band.G_min_dB.push_back(*std::min_element(G[i].begin(), G[i].end()));
        band.G_p5_dB.push_back(g.p5);
        band.G_median_dB.push_back(g.median);
        band.G_p95_dB.push_back(g.p95);
        band.G_max_dB.push_back(*std::max_element(G[i].begin(), G[i].end()));
        band.RL_min_dB.push_back(*std::min_element(RL[i].begin(), RL[i].end()));
        band.RL_p5_dB.push_back(rl.p5);
        band.RL_median_dB.push_back(rl.median);
        band.RL_p95_dB.push_back(rl.p95);
        band.RL_max_dB.push_back(*std::max_element(RL[i].begin(), RL[i].end()));
    }
    return band;
}

} // namespace vorb::rf
