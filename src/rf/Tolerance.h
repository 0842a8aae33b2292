// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Parts off their marked value within a tolerance: the worst case over the
// corners of the parts, and a Monte Carlo of many built networks with
// the spread of their figures.
#include "rf/Figures.h"
#include "rf/Ladder.h"
#include "rf/Sweep.h"

#include <cstdint>
#include <vector>

namespace vorb {
class WorkerPool;
}

namespace vorb::rf {

// Fractions of the value (0.05 for 5 %) either side.
struct Tolerances {
    double inductors = 0, capacitors = 0;
};

[[nodiscard]] double toleranceFor(const Tolerances& tol, PartKind kind);

// The figures one network is judged by: the match at fo and the
// attenuation of the harmonics.
struct ToleranceFigures {
    double RL_fo_dB = 0;
    double G_2fo_dB = 0;
    double G_3fo_dB = 0;
};

[[nodiscard]] ToleranceFigures toleranceFigures(const Ladder& ladder, double fo,
                                                const Terminations& terms, const Losses& losses);

// The worst of each figure over the 2^n corners of n parts (each part at its value
// times 1 - tol or 1 + tol): the least RL, the most G at the harmonics,
// with the corner each occurs at (-1 or +1 per part from the R1 end).
struct Corner {
    double value = 0;
    std::vector<int> signs; // as the ladder's parts
};

struct WorstCase {
    Corner RL_fo_dB, G_2fo_dB, G_3fo_dB;
};

[[nodiscard]] WorstCase worstCaseCorners(const Ladder& nominal, const Tolerances& tol, double fo,
                                         const Terminations& terms, const Losses& losses);

enum class Spread {
    uniform,  // evenly within +-tol
    gaussian, // normal with tol = 3 sigma, drawn again beyond +-tol
};

// Draws the networks of a Monte Carlo run. Each trial draws its parts from a
// stream of its own, worked out from the seed and the trial's index alone
// (SplitMix64, defined here to the bit), so a trial's parts are the same
// whatever order or thread the trials are drawn in, and with every standard
// library.
class TrialSampler {
public:
    TrialSampler(const Ladder& nominal, const Tolerances& tol, Spread spread, std::uint64_t seed);
    // The parts of trial `index` into `figures` (of the nominal ladder).
    void drawInto(std::uint64_t index, LadderFigures& figures) const;
    // The ladder of trial `index`.
    [[nodiscard]] Ladder trial(std::uint64_t index) const;
    // The trials in turn from the first: trial(0), trial(1), ...
    [[nodiscard]] Ladder next() { return trial(drawn_++); }

private:
    class Stream;
    // The deviation of one part in units of the tolerance, within -1..1.
    [[nodiscard]] double deviation(Stream& stream) const;
    template <typename Set> void draw(std::uint64_t index, const Set& set) const;

    Ladder nominal_;
    std::vector<double> tol_; // as the ladder's parts
    Spread spread_;
    std::uint64_t seed_;
    std::uint64_t drawn_ = 0;
};

// The spread of one figure: worst is the least for RL, the most for G.
struct Distribution {
    double p5 = 0, median = 0, p95 = 0, worst = 0;
};

// The p-th percentile (0..100) of the values, between order statistics.
[[nodiscard]] double percentile(std::vector<double> values, double p);

struct MonteCarloSettings {
    int trials = 0;
    Spread spread = Spread::uniform;
    std::uint64_t seed = 1;
    double minRL_dB = 0; // the yield counts trials with RL at fo at least this
};

struct MonteCarloResult {
    int trials = 0;
    Distribution RL_fo_dB, G_2fo_dB, G_3fo_dB;
    double yield = 0; // fraction of trials with RL at fo >= minRL
};

// The trials' figures are worked out on `workers` when given; the result
// does not depend on how many threads it has.
[[nodiscard]] MonteCarloResult monteCarlo(const Ladder& nominal, const Tolerances& tol, double fo,
                                          const Terminations& terms, const Losses& losses,
                                          const MonteCarloSettings& settings,
                                          WorkerPool* workers = nullptr);

// The spread of G and RL over a sweep (for the band drawn around a curve):
// at each frequency the least, the 5th, 50th and 95th percentile and the
// most over the trials; worked out on `workers` when given, the same for
// any number of threads.
struct SpreadBand {
    std::vector<double> f; // Hz
    std::vector<double> G_min_dB, G_p5_dB, G_median_dB, G_p95_dB, G_max_dB;
    std::vector<double> RL_min_dB, RL_p5_dB, RL_median_dB, RL_p95_dB, RL_max_dB;
};

[[nodiscard]] SpreadBand monteCarloBand(const Ladder& nominal, const Tolerances& tol,
                                        const std::vector<double>& f, const Terminations& terms,
                                        const Losses& losses, const MonteCarloSettings& settings,
                                        WorkerPool* workers = nullptr);

} // namespace vorb::rf
