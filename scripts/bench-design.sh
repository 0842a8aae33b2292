#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# vorb-design's sweep of 1,000,000 points of both networks (the default design,
# QuL 100, QuC 400, constant law, 10 MHz to 1 GHz), side by side with ngspice
# running the netlist vorb-design exports and scikit-rf computing the same
# networks with its vectorised arithmetic. Prints each time and the ratios.
# Needs a few minutes: ngspice takes most of them. VORB_JOBS limits the
# build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${VORB_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORB_BUILD_BENCHMARKS=ON \
    -DVORB_BUILD_TESTS=OFF -DVORB_BUILD_SDL=OFF >/dev/null
cmake --build "$build" -j"${VORB_JOBS:-$(nproc)}" --target vorb_design_bench vorb-design

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
design=(--sweep 10:1000:1000000 --qu-l 100 --qu-c 400 --q-law constant)

echo "== vorb-design (Google Benchmark) =="
(cd "$work" && "$OLDPWD/$build/bench/vorb_design_bench" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >bench.json)
median() { /usr/bin/python3 -c "import json,sys
d=json.load(open('$work/bench.json'))
print([b['real_time'] for b in d['benchmarks'] if b['name']=='$1_median'][0])"; }
kernel=$(median sweepKernel)
records=$(median sweepRecords)
command=$(median commandCsv)
echo "engine kernel, G and RL:        ${kernel} ms"
echo "engine records (S, loss, delay): ${records} ms"
echo "whole command to CSV:            ${command} ms"

echo "== ngspice =="
program=$(find "$PWD/$build" -name vorb-design -type f -perm -u+x | head -n 1)
(cd "$work" && "$program" "${design[@]}" --spice net.cir \
    --json design.json -q)
grep -v '^print' "$work/net.cir" >"$work/run-only.cir"
seconds() { /usr/bin/python3 -c "import subprocess,sys,time
t=time.perf_counter(); subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL,check=True)
print(f'{(time.perf_counter()-t)*1000:.0f}')" "$@"; }
spiceRun=$(cd "$work" && seconds ngspice -b run-only.cir)
spicePrint=$(cd "$work" && seconds ngspice -b net.cir)
echo "ngspice -b, analysis only:       ${spiceRun} ms"
echo "ngspice -b, the netlist as made: ${spicePrint} ms"

echo "== scikit-rf =="
skrf=$(/usr/bin/python3 bench/skrf_sweep.py "$work/design.json" 1e7 1e9 1000000 2>/dev/null | tail -n 1)
skrf=$(/usr/bin/python3 -c "print(f'{float(\"$skrf\")*1000:.0f}')")
echo "scikit-rf, both networks:        ${skrf} ms"

echo "== ratios =="
/usr/bin/python3 - "$kernel" "$command" "$spiceRun" "$spicePrint" "$skrf" <<'PY'
import sys
kernel, command, spice_run, spice_print, skrf = map(float, sys.argv[1:])
print(f"ngspice analysis / engine kernel:      {spice_run / kernel:8.0f}x")
print(f"ngspice as made / whole command (CSV): {spice_print / command:8.1f}x")
print(f"scikit-rf / engine kernel:             {skrf / kernel:8.1f}x")
print(f"engine kernel per point and network:   {kernel * 1e6 / 2e6:8.1f} ns")
PY
