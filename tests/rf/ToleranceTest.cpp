// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "rf/Tolerance.h"

#include "base/WorkerPool.h"
#include "rf/BuiltNetwork.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace vorb::rf {
namespace {

// At this angular frequency 10 uH and 1 nF both come to 100 ohm: 1e7 * 10e-6 and 1 / (1e7 * 1e-9).
// kFo is then about 1.59 MHz.
constexpr double kOmega = 1e7;
const double kFo = kOmega / (2 * std::numbers::pi);
constexpr Terminations kTerms{100, 100};

// The matched 100 ohm pi of Q1 = 1 at fo (all reactances 100 ohm).
const Ladder kPi{&lowpassPi(),
                 {Part{PartKind::capacitor, 1e-9}, Part{PartKind::inductor, 10e-6},
                  Part{PartKind::capacitor, 1e-9}}};

// The moment is taken about zero, not about the mean, so the root of the second is the standard
// deviation only where the first is near zero. An empty vector would give NaN.
double moment(const std::vector<double>& x, int power) {
    double sum = 0;
    for (double v : x)
        sum += std::pow(v, power);
    return sum / static_cast<double>(x.size());
}

TEST(Tolerance, DrawsStayWithinTheToleranceWithTheSpreadOfEachDistribution) {
    struct Case {
        Spread spread;
        double sigma; // of the deviation in units of the tolerance
    };
    // Uniform on -1..1: 1/sqrt(3). Gaussian at 3 sigma, cut there: a little
    // under 1/3 (0.9865 of it).
    for (const Case& c :
         {Case{Spread::uniform, 1 / std::sqrt(3.0)}, Case{Spread::gaussian, 0.9865 / 3.0}}) {
        // The tolerances are given inductor first, then capacitor. They differ here so that a swap
        // would show: the scaled deviations of one kind would double and those of the other halve.
        TrialSampler sampler(kPi, {0.10, 0.05}, c.spread, 7);
        std::vector<double> dL, dC;
        for (int t = 0; t < 100000; ++t) {
            const Ladder l = sampler.next();
            dL.push_back((l.parts[1].value / 10e-6 - 1) / 0.10);
            dC.push_back((l.parts[0].value / 1e-9 - 1) / 0.05);
            // The slack is for rounding in the division and subtraction above, not for draws
            // outside the tolerance.
            ASSERT_LE(std::fabs(dL.back()), 1 + 1e-12);
            ASSERT_LE(std::fabs(dC.back()), 1 + 1e-12);
        }
        for (const auto* d : {&dL, &dC}) {
            // With 100000 draws the mean of the uniform case has a standard error of about 0.577 /
            // 316 = 0.0018, so 0.01 leaves more than five of them. The fixed seed makes the
            // outcome repeatable.
            EXPECT_NEAR(moment(*d, 1), 0.0, 0.01);
            EXPECT_NEAR(std::sqrt(moment(*d, 2)), c.sigma, 0.01);
        }
    }
}

TEST(Tolerance, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    // In order: the number of trials, the spread, the seed and the least return loss in dB that
    // counts towards the yield.
    const MonteCarloSettings a{2000, Spread::gaussian, 42, 20};
    MonteCarloSettings b = a;
    b.seed = 43;
    const auto run = [](const MonteCarloSettings& s) {
        return monteCarlo(kPi, {0.05, 0.05}, kFo, kTerms, Losses{}, s);
    };
    const MonteCarloResult first = run(a), again = run(a), other = run(b);
    // Compared for exact equality, since the same seed must repeat the same arithmetic and not
    // just similar statistics.
    EXPECT_EQ(first.RL_fo_dB.median, again.RL_fo_dB.median);
    EXPECT_EQ(first.G_3fo_dB.worst, again.G_3fo_dB.worst);
    EXPECT_EQ(first.yield, again.yield);
    EXPECT_NE(first.RL_fo_dB.median, other.RL_fo_dB.median);
}

// A trial's parts come from the seed and its index alone: drawn in any
// order, on any number of threads, the trials and the run are the same.
TEST(Tolerance, EachTrialsPartsDependOnTheSeedAndItsIndexAlone) {
    // This sampler is stepped with next(), so first[t] holds trial t. The later lookups by index
    // are held against this list.
    TrialSampler inTurn(kPi, {0.10, 0.10}, Spread::gaussian, 42);
    std::vector<Ladder> first;
    for (int t = 0; t < 50; ++t)
        first.push_back(inTurn.next());
    const TrialSampler any(kPi, {0.10, 0.10}, Spread::gaussian, 42);
    // The indices jump forwards and back, so a sampler that carried state from one trial to the
    // next would give other parts here.
    for (std::uint64_t t : {49, 3, 17, 0}) {
        const Ladder l = any.trial(t);
        for (std::size_t i = 0; i < l.parts.size(); ++i)
            EXPECT_EQ(l.parts[i].value, first[t].parts[i].value) << t << " " << i;
    }
    // Without these two checks, a sampler that ignored its index or its seed would pass the
    // comparisons above.
    EXPECT_NE(first[0].parts[0].value, first[1].parts[0].value);
    EXPECT_NE(TrialSampler(kPi, {0.10, 0.10}, Spread::gaussian, 43).trial(0).parts[0].value,
              first[0].parts[0].value);

    // The run without a pool is the reference. Sharing the trials out must not change a bit of the
    // percentiles, the worst values or the yield.
    const MonteCarloSettings s{30000, Spread::uniform, 5, 20};
    const Losses lossy{80, 300, QLaw::fixed, kFo};
    const MonteCarloResult alone = monteCarlo(kPi, {0.05, 0.05}, kFo, kTerms, lossy, s);
    for (unsigned threads : {2U, 7U}) {
        WorkerPool pool(threads);
        const MonteCarloResult r = monteCarlo(kPi, {0.05, 0.05}, kFo, kTerms, lossy, s, &pool);
        for (auto d : {&MonteCarloResult::RL_fo_dB, &MonteCarloResult::G_2fo_dB,
                       &MonteCarloResult::G_3fo_dB}) {
            EXPECT_EQ((r.*d).p5, (alone.*d).p5) << threads;
            EXPECT_EQ((r.*d).median, (alone.*d).median) << threads;
            EXPECT_EQ((r.*d).p95, (alone.*d).p95) << threads;
            EXPECT_EQ((r.*d).worst, (alone.*d).worst) << threads;
        }
        EXPECT_EQ(r.yield, alone.yield) << threads;
    }
    // Each trial's figures are those of its ladder.
    const Ladder t = any.trial(7);
    // The figures object is built for the nominal ladder and then loaded with trial 7 by drawInto.
    // Its return loss is compared with one worked out from the whole ladder, to 1e-9 rather than
    // exactly, as the two calls need not round alike.
    LadderFigures figures(kPi, kTerms, lossy);
    TrialSampler(kPi, {0.10, 0.10}, Spread::gaussian, 42).drawInto(7, figures);
    EXPECT_NEAR(figures.returnLossDb(kFo), ladderReturnLossDb(t, kFo, kTerms, lossy), 1e-9);
}

TEST(Tolerance, ExactPartsGiveEveryTrialTheNominalFigures) {
    const ToleranceFigures nominal = toleranceFigures(kPi, kFo, kTerms, Losses{});
    // Empty braces mean zero tolerances, so each part is multiplied by exactly 1 and the trials
    // can be compared with the nominal figures without slack.
    const MonteCarloResult r =
        monteCarlo(kPi, {}, kFo, kTerms, Losses{}, {500, Spread::uniform, 1, 30});
    for (const Distribution& d : {r.RL_fo_dB}) {
        EXPECT_EQ(d.p5, nominal.RL_fo_dB);
        EXPECT_EQ(d.worst, nominal.RL_fo_dB);
    }
    EXPECT_EQ(r.G_2fo_dB.median, nominal.G_2fo_dB);
    EXPECT_EQ(r.G_3fo_dB.p95, nominal.G_3fo_dB);
    // The pi is matched at fo, so its return loss lies far above the 30 dB asked for and no trial
    // fails.
    EXPECT_EQ(r.yield, 1.0);
    // With zero tolerances the corners fall together on the nominal ladder.
    const WorstCase w = worstCaseCorners(kPi, {}, kFo, kTerms, Losses{});
    EXPECT_EQ(w.RL_fo_dB.value, nominal.RL_fo_dB);
}

TEST(Tolerance, EveryCornerOfAFivePartNetworkIsTried) {
    // The pi with its inductor and C2 each split into two joined parts.
    const Topology joined{"p5",
                          "p5",
                          "p5",
                          "p5",
                          {0, 0, 0},
                          {Placement::shunt, Placement::series, Placement::shunt},
                          {{"C1", PartKind::capacitor, 0},
                           {"La", PartKind::inductor, 1},
                           {"Lb", PartKind::inductor, 1},
                           {"Ca", PartKind::capacitor, 2},
                           {"Cb", PartKind::capacitor, 2}},
                          nullptr};
    // The ladder takes the address of the topology, so joined must outlive it. The values follow
    // the order of the topology's part list, where the last number of each entry is the arm the
    // part belongs to.
    const Ladder five{&joined,
                      {Part{PartKind::capacitor, 1e-9}, Part{PartKind::inductor, 20e-6},
                       Part{PartKind::inductor, 20e-6}, Part{PartKind::capacitor, 2e-9},
                       Part{PartKind::capacitor, 2e-9}}};
    const Tolerances tol{0.05, 0.10};
    const WorstCase w = worstCaseCorners(five, tol, kFo, kTerms, Losses{});
    double leastRL = std::numeric_limits<double>::infinity();
    // Five parts, each low or high, make 2^5 = 32 corners. Bit i decides part i: corner 5, binary
    // 00101, raises parts 0 and 2 and lowers the other three.
    for (unsigned corner = 0; corner < 32; ++corner) {
        // Start again from the nominal ladder each time; otherwise the factors of successive
        // corners would multiply up.
        Ladder l = five;
        for (std::size_t i = 0; i < 5; ++i)
            l.parts[i].value *= 1 + ((corner >> i) & 1U ? 1 : -1) *
                                        (l.parts[i].kind == PartKind::inductor ? 0.05 : 0.10);
        leastRL = std::min(leastRL, toleranceFigures(l, kFo, kTerms, Losses{}).RL_fo_dB);
    }
    // An exact comparison, so the factors above have to be formed as 1 plus or minus the
    // tolerance, just as the search forms them.
    EXPECT_EQ(w.RL_fo_dB.value, leastRL);
    // One sign for each part, not for each arm: two parts in the same arm can go opposite ways.
    EXPECT_EQ(w.RL_fo_dB.signs.size(), 5u);
    TrialSampler sampler(five, tol, Spread::uniform, 3);
    for (int t = 0; t < 100; ++t) {
        const Ladder l = sampler.next();
        ASSERT_EQ(l.parts.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_LE(std::fabs(l.parts[i].value / five.parts[i].value - 1),
                      five.parts[i].kind == PartKind::inductor ? 0.05 : 0.10);
    }
}

TEST(Tolerance, TheLowpassLetsMostThroughAtTheCornerWhereEveryPartIsLow) {
    // All parts low moves the cutoff up, nearest the harmonics.
    const Tolerances tol{0.05, 0.10};
    const WorstCase w = worstCaseCorners(kPi, tol, kFo, kTerms, Losses{});
    // For a gain at a harmonic the worst value is the greatest, as it lets the most through. The
    // signs stand in the order of the ladder's parts.
    EXPECT_EQ(w.G_2fo_dB.signs, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(w.G_3fo_dB.signs, (std::vector<int>{-1, -1, -1}));
    // The corner by hand: 1 nF less 10 % and 10 uH less 5 %. These literals may differ in the last
    // bit from the products the search forms, hence the comparison with EXPECT_DOUBLE_EQ.
    const Ladder low{&lowpassPi(),
                     {Part{PartKind::capacitor, 0.9e-9}, Part{PartKind::inductor, 9.5e-6},
                      Part{PartKind::capacitor, 0.9e-9}}};
    EXPECT_DOUBLE_EQ(w.G_2fo_dB.value, toleranceFigures(low, kFo, kTerms, Losses{}).G_2fo_dB);
    EXPECT_GT(w.G_2fo_dB.value, toleranceFigures(kPi, kFo, kTerms, Losses{}).G_2fo_dB);
}

TEST(Tolerance, NoTrialIsWorseThanTheWorstCornerAndTheYieldFollowsTheThreshold) {
    const Tolerances tol{0.05, 0.05};
    const WorstCase w = worstCaseCorners(kPi, tol, kFo, kTerms, Losses{});
    // A threshold of 0 dB is met by any passive network, which is why the yield below must be 1.
    MonteCarloSettings s{20000, Spread::uniform, 3, 0};
    const MonteCarloResult r = monteCarlo(kPi, tol, kFo, kTerms, Losses{}, s);
    // The directions differ because the worst return loss is the least one and the worst gain the
    // greatest.
    EXPECT_GE(r.RL_fo_dB.worst, w.RL_fo_dB.value);
    EXPECT_LE(r.G_2fo_dB.worst, w.G_2fo_dB.value);
    EXPECT_LE(r.RL_fo_dB.p5, r.RL_fo_dB.median);
    EXPECT_LE(r.RL_fo_dB.median, r.RL_fo_dB.p95);
    EXPECT_EQ(r.yield, 1.0);
    // The threshold does not touch the draws, so the run can be judged by its own percentiles. The
    // median of 20000 trials lies between the 10000th and the 10001st, so half pass; 5 % lies at
    // position 999.95 counted from 0, so 1000 fail and 19000 pass.
    s.minRL_dB = r.RL_fo_dB.median;
    EXPECT_NEAR(monteCarlo(kPi, tol, kFo, kTerms, Losses{}, s).yield, 0.5, 1e-3);
    s.minRL_dB = r.RL_fo_dB.p5;
    EXPECT_NEAR(monteCarlo(kPi, tol, kFo, kTerms, Losses{}, s).yield, 0.95, 1e-3);
}

// The run's percentiles, taken by selection from counts of binned values,
// are those of its trials' figures sorted, ties among them, alone or with
// the trials counted and gathered in many chunks on several threads.
TEST(Tolerance, TheRunsPercentilesAreThoseOfItsTrialsSorted) {
    const Losses lossy{80, 300, QLaw::constant, kFo};
    struct Case {
        int trials;
        unsigned threads; // 0: no pool
    };
    // The second tolerance pair leaves the capacitors exact, so the inductor alone moves the
    // figures.
    for (const Case c : {Case{5001, 0}, Case{70001, 3}})
        for (const Tolerances tol : {Tolerances{0.05, 0.05}, Tolerances{0.05, 0}}) {
            const MonteCarloSettings s{c.trials, Spread::uniform, 9, 20};
            // A pool needs at least one thread, so one is built even for the case without a pool;
            // that run is handed a null pointer instead.
            WorkerPool pool(std::max(c.threads, 1U));
            const MonteCarloResult r =
                monteCarlo(kPi, tol, kFo, kTerms, lossy, s, c.threads ? &pool : nullptr);
            // Draws the run's trials again from the same spread and seed, so both sides work from
            // the same parts.
            const TrialSampler sampler(kPi, tol, s.spread, s.seed);
            LadderFigures figures(kPi, kTerms, lossy);
            std::vector<double> RL, G3;
            for (std::uint64_t t = 0; t < static_cast<std::uint64_t>(c.trials); ++t) {
                sampler.drawInto(t, figures);
                RL.push_back(figures.returnLossDb(kFo));
                G3.push_back(figures.gainDb(3 * kFo));
            }
            // The percentiles, extremes and count below do not depend on the order of the values,
            // so it does not matter if one of these calls rearranges them.
            EXPECT_EQ(r.RL_fo_dB.p5, percentile(RL, 5)) << c.trials;
            EXPECT_EQ(r.RL_fo_dB.median, percentile(RL, 50)) << c.trials;
            EXPECT_EQ(r.RL_fo_dB.p95, percentile(RL, 95)) << c.trials;
            EXPECT_EQ(r.RL_fo_dB.worst, *std::min_element(RL.begin(), RL.end())) << c.trials;
            EXPECT_EQ(r.G_3fo_dB.p5, percentile(G3, 5)) << c.trials;
            EXPECT_EQ(r.G_3fo_dB.p95, percentile(G3, 95)) << c.trials;
            EXPECT_EQ(r.G_3fo_dB.worst, *std::max_element(G3.begin(), G3.end())) << c.trials;
            // The 20 here must stay equal to the least return loss in the settings above. A trial
            // exactly on the threshold passes.
            const auto passed =
                std::count_if(RL.begin(), RL.end(), [](double x) { return x >= 20; });
            EXPECT_EQ(r.yield, static_cast<double>(passed) / c.trials) << c.trials;
        }
}

TEST(Tolerance, PercentilesInterpolateBetweenOrderStatistics) {
    // Given out of order, as the function must not rely on sorted input. The position is p / 100 *
    // (n - 1): for 95 it is 0.95 * 4 = 3.8, so the result lies 0.8 of the way from 4 to 5.
    std::vector<double> v{5, 1, 4, 2, 3};
    const std::vector<std::pair<double, double>> cases{{0, 1},      {5, 1.2},  {25, 2}, {50, 3},
                                                       {62.5, 3.5}, {95, 4.8}, {100, 5}};
    for (const auto& [p, expected] : cases)
        EXPECT_DOUBLE_EQ(percentile(v, p), expected) << p;
    // A single value is its own percentile for whatever p is asked.
    std::vector<double> one{7};
    EXPECT_EQ(percentile(one, 95), 7);
}

TEST(Tolerance, TheSpreadBandHoldsEachFrequencysPercentiles) {
    // Index 0 in the band's vectors is fo and index 1 is 2fo, which the comparisons below rely on.
    const std::vector<double> f{kFo, 2 * kFo};
    const MonteCarloSettings s{4000, Spread::uniform, 9, 0};
    const SpreadBand band = monteCarloBand(kPi, {0.05, 0.05}, f, kTerms, Losses{}, s);
    ASSERT_EQ(band.G_median_dB.size(), 2U);
    // The same draws as the run at fo: its RL and G at 2fo spread alike.
    const MonteCarloResult r = monteCarlo(kPi, {0.05, 0.05}, kFo, kTerms, Losses{}, s);
    EXPECT_DOUBLE_EQ(band.RL_p5_dB[0], r.RL_fo_dB.p5);
    EXPECT_DOUBLE_EQ(band.RL_median_dB[0], r.RL_fo_dB.median);
    EXPECT_DOUBLE_EQ(band.G_p95_dB[1], r.G_2fo_dB.p95);
    // The band names its extremes by size and the run by quality: the worst return loss is the
    // band's minimum, the worst gain its maximum.
    EXPECT_DOUBLE_EQ(band.RL_min_dB[0], r.RL_fo_dB.worst);
    EXPECT_DOUBLE_EQ(band.G_max_dB[1], r.G_2fo_dB.worst);
    EXPECT_LE(band.G_min_dB[1], band.G_p5_dB[1]);
    EXPECT_LE(band.G_p5_dB[1], band.G_median_dB[1]);
    EXPECT_LE(band.G_median_dB[1], band.G_p95_dB[1]);
    EXPECT_LE(band.RL_p95_dB[0], band.RL_max_dB[0]);
    // Worked out on threads, a block of trials each: the same band to the bit.
    for (const unsigned threads : {2U, 5U}) {
        WorkerPool pool(threads);
        const SpreadBand shared = monteCarloBand(kPi, {0.05, 0.05}, f, kTerms, Losses{}, s, &pool);
        // Whole vectors are compared, so both frequencies and the vector lengths are checked at
        // once.
        EXPECT_EQ(shared.G_min_dB, band.G_min_dB) << threads;
        EXPECT_EQ(shared.G_p5_dB, band.G_p5_dB) << threads;
        EXPECT_EQ(shared.G_median_dB, band.G_median_dB) << threads;
        EXPECT_EQ(shared.G_p95_dB, band.G_p95_dB) << threads;
        EXPECT_EQ(shared.G_max_dB, band.G_max_dB) << threads;
        EXPECT_EQ(shared.RL_min_dB, band.RL_min_dB) << threads;
        EXPECT_EQ(shared.RL_p5_dB, band.RL_p5_dB) << threads;
        EXPECT_EQ(shared.RL_median_dB, band.RL_median_dB) << threads;
        EXPECT_EQ(shared.RL_p95_dB, band.RL_p95_dB) << threads;
        EXPECT_EQ(shared.RL_max_dB, band.RL_max_dB) << threads;
    }
}

} // namespace
} // namespace vorb::rf
