#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Counts the instructions of the program's main pieces of work with callgrind
# (valgrind), on the headless driver built as the program ships. Counts do not
# depend on the machine's load, so they show a change in the program's own
# work where timings would drown it. Writes the profiles to
# <build>/callgrind/*.out for callgrind_annotate or kcachegrind.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
if ! command -v valgrind >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends valgrind
fi
build=${VORB_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORB_BUILD_BENCHMARKS=ON \
    -DVORB_BUILD_TESTS=OFF -DVORB_BUILD_TOOLS=OFF -DVORB_BUILD_SDL=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorb-headless
out="$build/callgrind"
rm -rf "$out" && mkdir -p "$out"
program=$(cd "$build" && pwd)/vorb-headless
keys=100

# profile NAME KEY-SCRIPT: one run of the program in a directory of its own,
# with the defaults saved there.
profile() {
    mkdir -p "$out/$1"
    printf '100,200,50,50,1\r\n' >"$out/$1/vorb1.dat"
    printf '%s\n' "$2" >"$out/$1/keys"
    (cd "$out/$1" && valgrind --tool=callgrind --callgrind-out-file="../$1.out" \
        "$program" --keys keys >/dev/null 2>"../$1.log")
}
total() { awk '/^(summary|totals):/ { print $2; exit }' "$out/$1.out"; }
# Instructions in the function (vorb::...) and everything it calls, over the run.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$out/$1.out" |
        grep -F ":vorb::$2" | head -1 | awk '{ gsub(",", "", $1); print $1 }'
}

profile start ""
tuning=$(for ((i = 0; i < keys / 2; i++)); do printf 'Right Left '; done)
profile tuning "$tuning"

start=$(total start)
perKey=$(( ($(total tuning) - start) / keys ))
recalculation=$(( $(inclusive tuning 'App::recalculate(') / keys ))
# The start with an empty script: the inputs read, the display set up, the
# main screen drawn, and the one key read that ends the script; the redraw is
# what is left without the read of the inputs and of the key.
redraw=$(( $(inclusive start 'App::startUp(') - $(inclusive start 'loadInputs(') \
    - $(inclusive start 'Keyboard::nextKey(') ))
program=$(( $(inclusive start 'App::App(') + $(inclusive start 'App::startUp(') ))

printf 'instructions (callgrind, %s)\n' "$(uname -m)"
printf '  %-58s %12d\n' "start-up, the whole process (empty key script)" "$start"
printf '  %-58s %12d\n' "start-up to the first frame, the program's own part" "$program"
printf '  %-58s %12d\n' "full redraw (display set-up and main screen)" "$redraw"
printf '  %-58s %12d\n' "recalculation with its display (per tuning key)" "$recalculation"
printf '  %-58s %12d\n' "one tuning key, all told (read, dispatch, recalculation)" "$perKey"
