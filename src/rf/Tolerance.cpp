// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Tolerance.h"

#include "base/PortableMath.h"
#include "base/WorkerPool.h"
#include "rf/BuiltNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <span>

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
    explicit OrderStatistics(std::span<const double> values) : v_(values) {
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

    std::span<const double> v_;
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
Distribution distributionOf(std::span<const double> measures, const Figure& figure,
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

// Runs work(i) for every i < count on the pool when there is one.
void forEachOn(WorkerPool* workers, std::size_t count,
               const std::function<void(std::size_t)>& work) {
    if (workers && count > 1)
        workers->forEach(count, work);
    else
        for (std::size_t i = 0; i < count; ++i)
            work(i);
}

// The percentile p of figures falling as their measures rise, from the
// measures at two places of the measures' sorted order, as distributionOf
// takes it: the figure at `low` plus `fraction` of the way to the one at
// `high`, or the figure at `low` alone when `alone`.
struct PercentilePlaces {
    std::size_t low = 0, high = 0;
    double fraction = 0;
    bool alone = false;
};

PercentilePlaces percentilePlaces(std::size_t n, double p) {
    const double h = (static_cast<double>(n) - 1.0) * p / 100.0;
    const auto lo = static_cast<std::size_t>(std::floor(h));
    if (lo + 1 >= n) return {0, 0, 0, true};
    return {n - 1 - lo, n - 2 - lo, h - static_cast<double>(lo), false};
}

constexpr std::array<double, 3> kPercentiles{5, 50, 95};
constexpr std::size_t kPlaces = 2 * kPercentiles.size();

// The measures of one figure over every trial, all finite, with their least
// and greatest: the measures at the places the percentiles ask for, found
// as OrderStatistics finds them, but with the counting and the gathering
// shared out a chunk of measures at a time. A chunk's counts are whole
// numbers and the value at a place is the same whatever order its bin's
// values are gathered in, so nothing depends on the chunks or the threads.
class SharedOrderStatistics {
public:
    SharedOrderStatistics(std::span<const double> values, double low, double high)
        : v_(values), low_(low) {
        const std::size_t n = v_.size();
        bins_ = std::clamp<std::size_t>(n / 256, 1, kMostBins);
        const double range = high - low;
        scale_ = range > 0 ? static_cast<double>(bins_) / range : 0.0;
        chunks_ = std::min<std::size_t>(kMostChunks, (n + kLeastChunk - 1) / kLeastChunk);
        counts_.assign(chunks_ * bins_, 0);
        gathered_.resize(chunks_ * kPlaces);
    }

    [[nodiscard]] std::size_t chunks() const { return chunks_; }

    void count(std::size_t chunk) {
        std::uint32_t* counts = &counts_[chunk * bins_];
        for (double x : chunkOf(chunk))
            ++counts[binOf(x)];
    }

    // The bins holding the places, from every chunk's counts.
    void locate(const std::array<std::size_t, kPlaces>& places) {
        places_ = places;
        std::vector<std::size_t> before(bins_ + 1, 0); // values in the bins before b
        for (std::size_t c = 0; c < chunks_; ++c)
            for (std::size_t b = 0; b < bins_; ++b)
                before[b + 1] += counts_[c * bins_ + b];
        for (std::size_t b = 1; b <= bins_; ++b)
            before[b] += before[b - 1];
        for (std::size_t i = 0; i < kPlaces; ++i) {
            const auto above = std::upper_bound(before.begin(), before.end(), places[i]);
            bin_[i] = static_cast<std::size_t>(above - before.begin()) - 1;
            start_[i] = before[bin_[i]];
        }
    }

    // Each place's bin's values in the chunk; a bin holding several places
    // is gathered for the first of them.
    void gather(std::size_t chunk) {
        std::array<std::size_t, kPlaces> first{};
        for (std::size_t i = 0; i < kPlaces; ++i)
            first[i] = static_cast<std::size_t>(std::find(bin_.begin(), bin_.end(), bin_[i]) -
                                                bin_.begin());
        for (double x : chunkOf(chunk)) {
            const std::size_t b = binOf(x);
            for (std::size_t i = 0; i < kPlaces; ++i)
                if (b == bin_[i]) {
                    gathered_[chunk * kPlaces + first[i]].push_back(x);
                    break;
                }
        }
    }

    // The measure at the i-th place.
    double at(std::size_t i) {
        const std::size_t first =
            static_cast<std::size_t>(std::find(bin_.begin(), bin_.end(), bin_[i]) - bin_.begin());
        std::vector<double> inBin;
        for (std::size_t c = 0; c < chunks_; ++c) {
            const std::vector<double>& g = gathered_[c * kPlaces + first];
            inBin.insert(inBin.end(), g.begin(), g.end());
        }
        const auto place = static_cast<std::ptrdiff_t>(places_[i] - start_[i]);
        std::nth_element(inBin.begin(), inBin.begin() + place, inBin.end());
        return inBin[static_cast<std::size_t>(place)];
    }

private:
    static constexpr std::size_t kMostBins = 4096, kMostChunks = 64, kLeastChunk = 16384;

    [[nodiscard]] std::span<const double> chunkOf(std::size_t chunk) const {
        const std::size_t n = v_.size();
        const std::size_t begin = n * chunk / chunks_, end = n * (chunk + 1) / chunks_;
        return v_.subspan(begin, end - begin);
    }
    [[nodiscard]] std::size_t binOf(double x) const {
        return std::min(static_cast<std::size_t>((x - low_) * scale_), bins_ - 1);
    }

    std::span<const double> v_;
    double low_ = 0, scale_ = 0;
    std::size_t bins_ = 1, chunks_ = 1;
    std::vector<std::uint32_t> counts_; // per chunk, per bin
    std::array<std::size_t, kPlaces> places_{}, bin_{}, start_{};
    std::vector<std::vector<double>> gathered_; // per chunk, per place
};

// The measures the Monte Carlo keeps of every trial, and what each block of
// trials finds of them as it works them out.
struct Measures {
    static constexpr std::size_t kFigures = 3; // |Gamma|^2 at fo, |den|^2 at 2fo and 3fo
    std::unique_ptr<double[]> values[kFigures];
    struct Block {
        double low[kFigures], high[kFigures];
        bool finite = true;
        std::size_t passed = 0;
    };
    std::vector<Block> blocks;
};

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
        const double r = std::sqrt(-2.0 * portable::log(1.0 - stream.unit()));
        const double z =
            r * portable::cos(2.0 * std::numbers::pi * stream.unit()) / kSigmasInTolerance;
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
    constexpr std::size_t kFigures = Measures::kFigures;
    // Left unwritten here: each block's thread is the first to touch its
    // trials' pages.
    Measures m;
    for (auto& values : m.values)
        values.reset(new double[n]);
    // RL >= minRL: |Gamma|^2 clearly below 10^(-minRL / 10) passes, clearly
    // above fails, and the few in between are worked out.
    const double threshold = portable::pow(10.0, -settings.minRL_dB / 10.0);
    const auto passes = [&](double reflection2) {
        if (reflection2 < threshold * (1 - 1e-9)) return true;
        if (reflection2 > threshold * (1 + 1e-9)) return false;
        return LadderFigures::returnLossOf(reflection2) >= settings.minRL_dB;
    };
    // Every trial draws its own parts and works out its own figures into its
    // own place, a block of trials at a time on every thread: the figures
    // are the same for any number of threads.
    constexpr std::size_t kTrialsAtOnce = 4096;
    const std::size_t blocks = (n + kTrialsAtOnce - 1) / kTrialsAtOnce;
    m.blocks.resize(blocks);
    const LadderFigures nominalFigures(nominal, terms, losses);
    const double at[kFigures] = {fo, 2 * fo, 3 * fo};
    forEachOn(workers, blocks, [&](std::size_t block) {
        LadderFigures figures = nominalFigures;
        Measures::Block& found = m.blocks[block];
        const std::size_t begin = block * kTrialsAtOnce, end = std::min(n, begin + kTrialsAtOnce);
        double* RL = m.values[0].get();
        double* G2 = m.values[1].get();
        double* G3 = m.values[2].get();
        for (std::size_t k = begin; k < end; ++k) {
            sampler.drawInto(k, figures);
            RL[k] = figures.reflection2(at[0]);
            G2[k] = figures.denominator2(at[1]);
            G3[k] = figures.denominator2(at[2]);
        }
        for (std::size_t figure = 0; figure < kFigures; ++figure) {
            const double* v = m.values[figure].get();
            const auto [lo, hi] = std::minmax_element(v + begin, v + end);
            found.low[figure] = *lo;
            found.high[figure] = *hi;
            found.finite = found.finite && std::all_of(v + begin, v + end,
                                                       [](double x) { return std::isfinite(x); });
        }
        found.passed = static_cast<std::size_t>(std::count_if(RL + begin, RL + end, passes));
    });
    MonteCarloResult r;
    r.trials = static_cast<int>(n);
    std::size_t passed = 0;
    bool finite = true;
    double low[kFigures], high[kFigures];
    for (std::size_t figure = 0; figure < kFigures; ++figure) {
        low[figure] = m.blocks[0].low[figure];
        high[figure] = m.blocks[0].high[figure];
    }
    for (const Measures::Block& b : m.blocks) {
        passed += b.passed;
        finite = finite && b.finite;
        for (std::size_t figure = 0; figure < kFigures; ++figure) {
            low[figure] = std::min(low[figure], b.low[figure]);
            high[figure] = std::max(high[figure], b.high[figure]);
        }
    }
    r.yield = static_cast<double>(passed) / static_cast<double>(n);
    const auto gain = [&](double d) { return nominalFigures.gainOf(d); };
    const auto figureOf = [&](std::size_t figure, double measure) {
        return figure == 0 ? LadderFigures::returnLossOf(measure) : gain(measure);
    };
    Distribution* const spreads[kFigures] = {&r.RL_fo_dB, &r.G_2fo_dB, &r.G_3fo_dB};
    const auto measures = [&](std::size_t figure) {
        return std::span<const double>(m.values[figure].get(), n);
    };
    if (!finite) {
        // No range to bin: each figure's places found among all its measures.
        forEachOn(workers, kFigures, [&](std::size_t figure) {
            if (figure == 0)
                r.RL_fo_dB = distributionOf(measures(0), LadderFigures::returnLossOf, true);
            if (figure == 1) r.G_2fo_dB = distributionOf(measures(1), gain, false);
            if (figure == 2) r.G_3fo_dB = distributionOf(measures(2), gain, false);
        });
        return r;
    }
    // Every figure's measures counted, then gathered at the places asked
    // for, a chunk at a time on every thread.
    std::vector<SharedOrderStatistics> sorted;
    for (std::size_t figure = 0; figure < kFigures; ++figure)
        sorted.emplace_back(measures(figure), low[figure], high[figure]);
    const std::size_t chunks = sorted[0].chunks();
    forEachOn(workers, kFigures * chunks,
              [&](std::size_t i) { sorted[i / chunks].count(i % chunks); });
    std::array<PercentilePlaces, kPercentiles.size()> wanted{};
    std::array<std::size_t, kPlaces> places{};
    for (std::size_t i = 0; i < kPercentiles.size(); ++i) {
        wanted[i] = percentilePlaces(n, kPercentiles[i]);
        places[2 * i] = wanted[i].low;
        places[2 * i + 1] = wanted[i].high;
    }
    for (SharedOrderStatistics& s : sorted)
        s.locate(places);
    forEachOn(workers, kFigures * chunks,
              [&](std::size_t i) { sorted[i / chunks].gather(i % chunks); });
    for (std::size_t figure = 0; figure < kFigures; ++figure) {
        Distribution& d = *spreads[figure];
        // The worst RL is at the most |Gamma|^2, the worst G at the least |den|^2.
        d.worst = figureOf(figure, figure == 0 ? high[figure] : low[figure]);
        double* const percentile[kPercentiles.size()] = {&d.p5, &d.median, &d.p95};
        for (std::size_t i = 0; i < kPercentiles.size(); ++i) {
            const PercentilePlaces& p = wanted[i];
            const double lowFigure = figureOf(figure, sorted[figure].at(2 * i));
            if (p.alone) {
                *percentile[i] = lowFigure;
                continue;
            }
            const double highFigure = figureOf(figure, sorted[figure].at(2 * i + 1));
            *percentile[i] = lowFigure + p.fraction * (highFigure - lowFigure);
        }
    }
    return r;
}

SpreadBand monteCarloBand(const Ladder& nominal, const Tolerances& tol,
                          const std::vector<double>& f, const Terminations& terms,
                          const Losses& losses, const MonteCarloSettings& settings,
                          WorkerPool* workers) {
    const TrialSampler sampler(nominal, tol, settings.spread, settings.seed);
    const auto n = static_cast<std::size_t>(std::max(settings.trials, 1));
    std::vector<std::vector<double>> G(f.size(), std::vector<double>(n)),
        RL(f.size(), std::vector<double>(n));
    // The trials of monteCarlo, their figures worked out as it works them
    // out, each into its own place, a block of trials at a time on every
    // thread: the band is the same for any number of threads.
    constexpr std::size_t kTrialsAtOnce = 64;
    const LadderFigures nominalFigures(nominal, terms, losses);
    forEachOn(workers, (n + kTrialsAtOnce - 1) / kTrialsAtOnce, [&](std::size_t block) {
        LadderFigures figures = nominalFigures;
        const std::size_t begin = block * kTrialsAtOnce, end = std::min(n, begin + kTrialsAtOnce);
        for (std::size_t t = begin; t < end; ++t) {
            sampler.drawInto(t, figures);
            for (std::size_t i = 0; i < f.size(); ++i) {
                // One walk of the ladder for both, the same figures as apart.
                const SweepFigures p = figures.at(f[i], kGain | kReturnLoss);
                G[i][t] = p.G_dB;
                RL[i][t] = p.RL_dB;
            }
        }
    });
    SpreadBand band;
    band.f = f;
    for (std::vector<double>* v :
         {&band.G_min_dB, &band.G_p5_dB, &band.G_median_dB, &band.G_p95_dB, &band.G_max_dB,
          &band.RL_min_dB, &band.RL_p5_dB, &band.RL_median_dB, &band.RL_p95_dB, &band.RL_max_dB})
        v->resize(f.size());
    forEachOn(workers, f.size(), [&](std::size_t i) {
        const Distribution g = distribution(G[i], false);
        const Distribution rl = distribution(RL[i], true);
        band.G_min_dB[i] = *std::min_element(G[i].begin(), G[i].end());
        band.G_p5_dB[i] = g.p5;
        band.G_median_dB[i] = g.median;
        band.G_p95_dB[i] = g.p95;
        band.G_max_dB[i] = *std::max_element(G[i].begin(), G[i].end());
        band.RL_min_dB[i] = *std::min_element(RL[i].begin(), RL[i].end());
        band.RL_p5_dB[i] = rl.p5;
        band.RL_median_dB[i] = rl.median;
        band.RL_p95_dB[i] = rl.p95;
        band.RL_max_dB[i] = *std::max_element(RL[i].begin(), RL[i].end());
    });
    return band;
}

} // namespace vorb::rf
