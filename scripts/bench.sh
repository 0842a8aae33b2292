#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Builds the benchmarks with the flags the program ships with and runs them:
# one recalculation with its display, one full redraw, start-up to the first
# frame; and the companion command's Monte Carlo and best-combination search.
# Extra arguments go to the benchmark program (--benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
build=${VORB_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORB_BUILD_BENCHMARKS=ON \
    -DVORB_BUILD_TESTS=OFF -DVORB_BUILD_TOOLS=OFF -DVORB_BUILD_SDL=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorb_bench vorb_real_parts_bench
"$build/bench/vorb_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
"$build/bench/vorb_real_parts_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
