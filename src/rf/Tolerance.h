// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#pragma once
// Parts off their marked value within a tolerance: the worst case over the
// corners of the parts, and a Monte Carlo of many built networks with
// the spread of their figures.
#include "rf/Ladder.h"
#include "rf/Sweep.h"

#include <cstdint>
#include <random>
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

// Draws the networks of a Monte Carlo run: the same seed gives the same
// parts with every standard library (the 64-bit Mersenne twister is defined
// to the bit; the library's distributions are not, so both are drawn here).
class TrialSampler {
public:
    TrialSampler(const Ladder& nominal, const Tolerances& tol, Spread spread, std::uint64_t seed);
    [[nodiscard]] Ladder next();
    // The same draw into `l`, a copy of the nominal ladder drawn into
    // before or not, with nothing allocated.
    void drawInto(Ladder& l);

private:
    double deviation(); // in units of the tolerance, within -1..1
    double unit();      // in [0, 1)

    Ladder nominal_;
    std::vector<double> tol_; // as the ladder's parts
    Spread spread_;
    std::mt19937_64 engine_;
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
// most over the trials.
struct SpreadBand {
    std::vector<double> f; // Hz
    std::vector<double> G_min_dB, G_p5_dB, G_median_dB, G_p95_dB, G_max_dB;
    std::vector<double> RL_min_dB, RL_p5_dB, RL_median_dB, RL_p95_dB, RL_max_dB;
};

[[nodiscard]] SpreadBand monteCarloBand(const Ladder& nominal, const Tolerances& tol,
                                        const std::vector<double>& f, const Terminations& terms,
                                        const Losses& losses, const MonteCarloSettings& settings);

} // namespace vorb::rf
