#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# The window program measured on its own X server (Xvfb), built as shipped:
# start to first frame, key to changed pixels (XTest keys, the window's pixels
# watched on the server), the CPU of a key held at 30 repeats a second, and
# callgrind's count of the instructions one tuning key costs in the program's
# process, SDL and Xlib included.
#
# The program runs as a desktop user does, in a home of its own with an empty
# cache directory: run as root, the script runs it as uid 65534, and then
# times the start as root too, for whom Xlib keeps no compiled Compose table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
command -v valgrind >/dev/null || {
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends valgrind
}
build=${VORB_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORB_BUILD_BENCHMARKS=ON \
    -DVORB_BUILD_TESTS=OFF -DVORB_BUILD_SDL=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorb window-latency
vorb=${VORB_BENCH_PROGRAM:-$(cd "$build" && pwd)/vorb}
probe=$(cd "$build" && pwd)/bench/window/window-latency

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
printf '100,200,50,50,1\r\n' >"$work/vorb1.dat"

# The user's home, its inputs and its (empty) cache.
home=$work/home
mkdir -p "$home"
cp "$work/vorb1.dat" "$home/"
as_user=()
if (($(id -u) == 0)); then
    chmod 755 "$work"
    chown -R 65534:65534 "$home"
    as_user=(setpriv --reuid 65534 --regid 65534 --clear-groups)
fi
echo "as $("${as_user[@]}" id -un):"
(cd "$home" && env -u XCOMPOSECACHE -u XDG_CACHE_HOME HOME="$home" "${as_user[@]}" \
    "$probe" "$vorb" "${VORB_BENCH_KEYS:-400}" "${VORB_BENCH_STARTS:-31}")
if ((${#as_user[@]})); then
    echo "as root:"
    (cd "$work" && "$probe" "$vorb" 0 "${VORB_BENCH_STARTS:-31}")
fi
[[ ${VORB_BENCH_SKIP_CALLGRIND:-} ]] && exit 0

# callgrind: the same start with 100 and with 300 tuning keys; the difference
# is what 200 keys cost. The profiles stay in <build>/callgrind-window.
profiles=$(cd "$build" && pwd)/callgrind-window
rm -rf "$profiles" && mkdir -p "$profiles"
count() {
    local keys=$1
    (cd "$work" && exec valgrind --tool=callgrind --callgrind-out-file="$profiles/keys-$keys.out" "$vorb" \
        >/dev/null 2>"$profiles/keys-$keys.log") &
    local pid=$!
    local window
    window=$(timeout 60 xdotool search --sync --pid "$pid" --name '^Vorb$' | head -n1)
    sleep 3
    xdotool windowfocus --sync "$window"
    xdotool key space
    sleep 1
    for ((i = 0; i < keys / 2; i++)); do xdotool key --delay 40 Right Left; done
    sleep 2
    kill -TERM "$pid"
    wait "$pid" || true
    awk '/^(summary|totals):/ { print $2; exit }' "$profiles/keys-$keys.out"
}
fewer=$(count 100)
more=$(count 300)
printf 'window, instructions per tuning key (callgrind, whole process): %d\n' $(((more - fewer) / 200))
