#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang (libFuzzer, address and undefined-
# behaviour sanitizers) and runs each for the given number of seconds, side
# by side. New inputs go to build-fuzz/corpus/<target>, seeded from
# fuzz/corpus/<target>; a finding is kept in build-fuzz/findings/<target>
# and makes the script fail.
#
#   scripts/fuzz.sh [seconds-per-target] [target...]
#
# Environment: VORB_FUZZ_BUILD_DIR (default build-fuzz), VORB_FUZZ_JOBS (how
# many targets run at the same time; default one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/deps.sh fuzz
build=${VORB_FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORB_FUZZ=ON -DVORB_BUILD_TESTS=OFF -DVORB_BUILD_TOOLS=ON -DVORB_BUILD_SDL=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

if (($#)); then
    targets=("$@")
else
    targets=()
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
jobs=${VORB_FUZZ_JOBS:-$(nproc)}
((jobs > ${#targets[@]})) && jobs=${#targets[@]}

run_target() {
    local name=$1 corpus="$build/corpus/$1" findings="$build/findings/$1" status=0
    mkdir -p "$corpus" "$findings"
    # -timeout: one input running this long counts as a hang.
    "$build/fuzz/fuzz_$name" "$corpus" "fuzz/corpus/$name" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$findings/" -print_final_stats=1 \
        >"$build/logs/$name.log" 2>&1 || status=$?
    echo "$status" >"$build/logs/$name.status"
}

mkdir -p "$build/logs"
rm -f "$build"/logs/*.status
running=0
for name in "${targets[@]}"; do
    [ -x "$build/fuzz/fuzz_$name" ] || { echo "no fuzz target $name" >&2; exit 2; }
    run_target "$name" &
    running=$((running + 1))
    if ((running >= jobs)); then wait -n; running=$((running - 1)); fi
done
wait

echo "== fuzzing, $seconds s per target =="
failed=()
for name in "${targets[@]}"; do
    result=ok
    if [ "$(cat "$build/logs/$name.status")" != 0 ]; then result=FAILED; failed+=("$name"); fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$' || echo "?")
    printf '%-16s %-7s %s runs\n' "$name" "$result" "$runs"
done
if ((${#failed[@]})); then
    for name in "${failed[@]}"; do
        echo "== $name: $build/logs/$name.log ==" >&2
        grep -E -A25 'ERROR|fuzz check failed|deadly signal|timeout' "$build/logs/$name.log" | head -60 >&2 || true
    done
    exit 1
fi
