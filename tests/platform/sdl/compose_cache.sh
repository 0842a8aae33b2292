#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# The window program has Xlib keep its compiled Compose table in the user's
# cache directory: the first start writes the copy, the next reads it and
# leaves it as it is; a directory the user chose (XCOMPOSECACHE or
# ~/.compose-cache) is used instead, and for root nothing is made. Xlib keeps
# no such copy for root, so when run as root the starts run as uid 65534.
#
# usage: compose_cache.sh VORB
# Exit status 77 (skipped) when Xvfb, xdotool or setpriv is missing.
set -uo pipefail

vorb=$(realpath "$1")
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
as_user=()
if (($(id -u) == 0)); then
    command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
    as_user=(setpriv --reuid 65534 --regid 65534 --clear-groups)
    "${as_user[@]}" test -x "$vorb" ||
        { echo "SKIP: uid 65534 cannot run $vorb from where it is"; exit 77; }
fi

work=$(mktemp -d)
chmod 755 "$work"
xvfb=
failures=0
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    if ((failures == 0)); then rm -rf "$work"; else echo "files kept in $work"; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY SDL_VIDEODRIVER XCOMPOSECACHE XCOMPOSEFILE XDG_CACHE_HOME XMODIFIERS
# A UTF-8 locale, whose Compose table is the large one.
export LC_ALL=C.UTF-8
# In a sanitizer build: what the system's libraries keep is not our leak.
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}

# A home of its own for each case, owned by the user the starts run as.
new_home() {
    local home=$work/$1
    mkdir -p "$home"
    printf '100,200,50,50,1\r\n' >"$home/vorb1.dat"
    if ((${#as_user[@]})); then chown -R 65534:65534 "$home"; fi
    echo "$home"
}

# Starts vorb with HOME and the given environment, waits for its window and
# ends it with the exit key.
start_and_end() {
    local home=$1
    shift
    (cd "$home" && exec env HOME="$home" "$@" "${as_user[@]}" "$vorb" >"$home/vorb.log" 2>&1) &
    local pid=$!
    local window
    window=$(timeout 10 xdotool search --sync --pid "$pid" --name '^Vorb$' | head -n1)
    if [[ -z $window ]]; then
        fail "no window from vorb in $home"
        kill "$pid" 2>/dev/null
    else
        xdotool windowfocus --sync "$window" key F7
    fi
    wait "$pid" || fail "vorb in $home ended with status $?"
}

# The one cache file in a directory, with its inode and change time.
cache_file() {
    local files=("$1"/*)
    [[ ${#files[@]} == 1 && -f ${files[0]} ]] || { echo "none"; return; }
    stat -c '%n %i %Y.%y' "${files[0]}"
}

echo "== the user's cache directory, written once and then read"
home=$(new_home default)
start_and_end "$home"
dir=$home/.cache/vorb/compose
first=$(cache_file "$dir")
if [[ $first == none ]]; then
    fail "no compiled Compose table in $dir"
else
    [[ $(stat -c %a "$dir") == 700 ]] || fail "$dir has mode $(stat -c %a "$dir"), not 700"
    start_and_end "$home"
    second=$(cache_file "$dir")
    [[ $second == "$first" ]] || fail "the second start wrote the table anew: $first, then $second"
fi

echo "== a directory the user named in XCOMPOSECACHE"
home=$(new_home named)
mkdir -m 700 "$home/mine"
if ((${#as_user[@]})); then chown 65534:65534 "$home/mine"; fi
start_and_end "$home" XCOMPOSECACHE="$home/mine"
[[ $(cache_file "$home/mine") != none ]] || fail "no compiled Compose table in $home/mine"
[[ ! -e $home/.cache/vorb ]] || fail "$home/.cache/vorb was made though XCOMPOSECACHE was set"

echo "== the user's own ~/.compose-cache"
home=$(new_home own)
mkdir -m 700 "$home/.compose-cache"
if ((${#as_user[@]})); then chown 65534:65534 "$home/.compose-cache"; fi
start_and_end "$home"
[[ $(cache_file "$home/.compose-cache") != none ]] || fail "no compiled Compose table in ~/.compose-cache"
[[ ! -e $home/.cache/vorb ]] || fail "$home/.cache/vorb was made beside ~/.compose-cache"

if ((${#as_user[@]})); then
    echo "== root: nothing made"
    home=$work/root
    mkdir -p "$home"
    printf '100,200,50,50,1\r\n' >"$home/vorb1.dat"
    saved=("${as_user[@]}")
    as_user=()
    start_and_end "$home"
    as_user=("${saved[@]}")
    [[ ! -e $home/.cache ]] || fail "a cache directory was made for root in $home/.cache"
fi

((failures == 0)) && echo "all passed"
exit $((failures > 0))
