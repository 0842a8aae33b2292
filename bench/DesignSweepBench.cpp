// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// vorb-design's work on the pi and the T of 14.2 MHz, 1500 to 50 ohm, Q1 10,
// with finite-Q parts (QuL 100, QuC 400, the fixed law), over 1,000,000
// log-spaced points from 1 to 100 MHz: G and RL alone from the walk of
// rf/Figures.h, the figures the sweep's files show (G, RL, dissipated loss
// and the group delay, as the files have them) on one thread and on every
// core, the full per-point records, 1,000,000 Monte Carlo trials on every
// core, and the whole command writing its CSV into nothing. Items per
// second are frequency points (or trials) of both networks.
#include "base/WorkerPool.h"
#include "calc/SectionCalculation.h"
#include "rf/Figures.h"
#include "rf/Sweep.h"
#include "rf/Tolerance.h"
#include "tools/Command.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ostream>
#include <streambuf>

namespace {

using namespace vorb;
using namespace vorb::rf;

constexpr int kPoints = 1'000'000;
constexpr double kFo = 14.2e6;
const Losses kLosses{100, 400, QLaw::fixed, kFo};
constexpr Terminations kTerms{1500, 50};
constexpr std::size_t kBlock = 2048;

struct Networks {
    Ladder pi, T;
};

Networks networks() {
    const SectionState s = calculateSection(Inputs{14.2f, 28.4f, 1500.0f, 50.0f, 10.0f});
    return {designedLadder(lowpassPi(), s), designedLadder(highpassT(), s)};
}

const std::vector<double>& frequencies() {
    static const std::vector<double> f = sweepFrequencies(1e6, 100e6, kPoints, false);
    return f;
}

void sweepKernel(benchmark::State& state) {
    const Networks n = networks();
    const std::vector<double>& f = frequencies();
    std::vector<SweepFigures> out(f.size());
    for (auto _ : state) {
        for (const Ladder* ladder : {&n.pi, &n.T}) {
            const LadderFigures kernel(*ladder, kTerms, kLosses);
            for (std::size_t i = 0; i < f.size(); ++i)
                out[i] = kernel.at(f[i], kGain | kReturnLoss);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(sweepKernel)->Unit(benchmark::kMillisecond);

// The figures of rows [begin, end) of both networks into `out`.
void figuresOf(const Networks& n, std::size_t begin, std::size_t end,
               std::vector<SweepFigures>& out) {
    const std::vector<double>& f = frequencies();
    const LadderFigures pi(n.pi, kTerms, kLosses), T(n.T, kTerms, kLosses);
    for (std::size_t i = begin; i < end; ++i) {
        out[2 * i] = pi.at(f[i]);
        out[2 * i + 1] = T.at(f[i]);
    }
}

void sweepFiguresOneThread(benchmark::State& state) {
    const Networks n = networks();
    std::vector<SweepFigures> out(2 * kPoints);
    for (auto _ : state) {
        figuresOf(n, 0, kPoints, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(sweepFiguresOneThread)->Unit(benchmark::kMillisecond);

void sweepFiguresAllCores(benchmark::State& state) {
    const Networks n = networks();
    std::vector<SweepFigures> out(2 * kPoints);
    WorkerPool pool(machineThreads());
    for (auto _ : state) {
        pool.forEach((kPoints + kBlock - 1) / kBlock, [&](std::size_t b) {
            figuresOf(n, b * kBlock, std::min<std::size_t>(kPoints, (b + 1) * kBlock), out);
        });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(sweepFiguresAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void sweepRecords(benchmark::State& state) {
    const Networks n = networks();
    for (auto _ : state)
        for (const Ladder* ladder : {&n.pi, &n.T})
            benchmark::DoNotOptimize(sweepNetwork(*ladder, frequencies(), kTerms, kLosses, {}));
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(sweepRecords)->Unit(benchmark::kMillisecond);

void monteCarloAllCores(benchmark::State& state) {
    const Networks n = networks();
    WorkerPool pool(machineThreads());
    MonteCarloSettings settings;
    settings.trials = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (const Ladder* ladder : {&n.pi, &n.T})
            benchmark::DoNotOptimize(
                monteCarlo(*ladder, {0.05, 0.05}, kFo, kTerms, kLosses, settings, &pool));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(monteCarloAllCores)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Swallows what it is given.
class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

void commandCsv(benchmark::State& state) {
    NullBuffer sink;
    std::ostream out(&sink);
    const std::vector<std::string> args{
        "vorb-design", "--fo", "14.2",   "--r1", "1500",    "--r2",          "50",    "--q", "10",
        "--qu-l",      "100",  "--qu-c", "400",  "--sweep", "1:100:1000000", "--csv", "-"};
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::runCommand(args, out, out));
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(commandCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
