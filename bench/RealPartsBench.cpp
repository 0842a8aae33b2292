// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The real-parts work of the companion command on a 100 W, 7 MHz pi from a
// 2000 ohm anode to 50 ohm with finite-Q parts: a Monte Carlo of 100,000
// trials (the items per second are trials per second) and the search for
// the best trio of standard values.
#include "calc/SectionCalculation.h"
#include "rf/BuiltNetwork.h"
#include "rf/Tolerance.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorb;
using namespace vorb::rf;

constexpr Inputs kAnode{7.0f, 14.0f, 2000.0f, 50.0f, 12.0f};
constexpr double kFo = 7e6;
constexpr Terminations kTerms{2000, 50};
const Losses kLosses{200, 1000, QLaw::fixed, kFo};

Ladder anodePi() {
    return designedLadder(lowpassPi(), calculateSection(kAnode));
}

void monteCarloTrials(benchmark::State& state) {
    const Ladder pi = snapLadder(anodePi(), {ESeries::E12, ESeries::E12});
    const MonteCarloSettings settings{static_cast<int>(state.range(0)), Spread::gaussian, 1, 20};
    for (auto _ : state)
        benchmark::DoNotOptimize(monteCarlo(pi, {0.05, 0.05}, kFo, kTerms, kLosses, settings));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("trials");
}
BENCHMARK(monteCarloTrials)->Arg(100000)->Unit(benchmark::kMillisecond);

void bestCombinationSearch(benchmark::State& state) {
    const Ladder pi = anodePi();
    const ESeries series = state.range(0) == 12 ? ESeries::E12 : ESeries::E96;
    const SearchSettings settings{kFo, kTerms, 0.02, static_cast<int>(state.range(1)), 5};
    for (auto _ : state)
        benchmark::DoNotOptimize(bestCombinations(pi, {series, series}, settings, kLosses));
}
BENCHMARK(bestCombinationSearch)->Args({12, 2})->Args({96, 4})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
