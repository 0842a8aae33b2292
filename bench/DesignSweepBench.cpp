// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// A sweep of 1,000,000 points of both networks of the default design (100
// MHz, 50 ohm, Q1 1) with finite-Q parts (QuL 100, QuC 400, constant law),
// fo/10 to 10 fo: G and RL by the engine's sweep kernel, the full per-point
// records (S-parameters, dissipated loss, group delay), and the whole
// vorb-design run that writes the CSV to standard output. Items per second
// are frequency points of both networks.
#include "calc/SectionCalculation.h"
#include "rf/Figures.h"
#include "rf/Sweep.h"
#include "tools/Command.h"

#include <benchmark/benchmark.h>
#include <ostream>
#include <streambuf>

namespace {

using namespace vorb;
using namespace vorb::rf;

constexpr int kPoints = 1'000'000;
constexpr double kFo = 100e6;
const Losses kLosses{100, 400, QLaw::constant, kFo};
constexpr Terminations kTerms{50, 50};

struct Networks {
    Ladder lowpass, highpass;
};

Networks networks() {
    const SectionState s = calculateSection(DefaultInputs);
    return {designedLadder(lowpassPi(), s), designedLadder(highpassT(), s)};
}

void sweepKernel(benchmark::State& state) {
    const Networks n = networks();
    const std::vector<double> f = sweepFrequencies(kFo / 10, kFo * 10, kPoints, false);
    std::vector<double> G(f.size()), RL(f.size());
    for (auto _ : state) {
        for (const Ladder* ladder : {&n.lowpass, &n.highpass}) {
            gainAndReturnLoss(*ladder, f.data(), f.size(), kTerms, kLosses, G.data(), RL.data());
            benchmark::DoNotOptimize(G.data());
            benchmark::DoNotOptimize(RL.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(sweepKernel)->Unit(benchmark::kMillisecond);

void sweepRecords(benchmark::State& state) {
    const Networks n = networks();
    const std::vector<double> f = sweepFrequencies(kFo / 10, kFo * 10, kPoints, false);
    for (auto _ : state)
        for (const Ladder* ladder : {&n.lowpass, &n.highpass})
            benchmark::DoNotOptimize(sweepNetwork(*ladder, f, kTerms, kLosses, {}));
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(sweepRecords)->Unit(benchmark::kMillisecond);

// Swallows what it is given.
class NullBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int overflow(int c) override { return c; }
};

void commandCsv(benchmark::State& state) {
    NullBuffer sink;
    std::ostream out(&sink);
    // The default inputs, unless the directory it runs in holds a vorb1.dat.
    const std::vector<std::string> args{
        "vorb-design", "--sweep", "10:1000:1000000", "--qu-l", "100", "--qu-c",
        "400",         "--q-law", "constant",        "--csv",  "-"};
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::runCommand(args, out, out));
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(commandCsv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
