#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# The window program end to end: vorb runs under Xvfb and gets real key events
# from xdotool; its picture, scaled back to 640 x 480, must match the headless
# driver's screenshot for the same keys, and closing it in each way must save
# the inputs as the exit key does.
#
# usage: window_end_to_end.sh VORB VORB_HEADLESS WINDOW_PROBE
# Exit status 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

vorb=$1 headless=$2 probe=$3
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
started=() # the processes this script started, to end them on the way out
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    if ((failures == 0)); then rm -rf "$work"; else echo "files kept in $work"; fi
}
failures=0
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A display of its own, large enough for the window at twice the size.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
# In a sanitizer build: what the system's libraries keep is not our leak.
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}

# Each step is the key script token for the headless driver and the same key
# for xdotool: "key NAMES" presses keys, "type TEXT" types characters.
# "check" compares the window with the headless driver's screenshot of the
# steps so far.
steps=(
    'check'
    'F2|key F2'
    'F12|key F12'
    'Alt+X|key alt+x'
    'check'
    'F1|key F1'
    'Space|key space'
    'check'
    'Esc|key Escape'
    'F9|key F9'
    'check'
    'Shift|key shift'
    'check'
    'Right|key Right'
    'Right|key KP_Right'
    'PgUp|key KP_Prior'
    'Down|key KP_Down'
    'Left|key Left'
    'check'
    '"1"|type 1'
    '"75x"|type 75x'
    'Backspace|key BackSpace'
    'Ctrl+K|key ctrl+k'
    'Del|key KP_Delete'
    'Left|key KP_Left'
    'Ctrl+E|key ctrl+e'
    '"9"|type 9'
    'Enter|key Return'
    'check'
    '"q"|type q'
    '"0.5"|type 0.5'
    'Enter|key KP_Enter'
    'Space|key space'
    'check'
)

# Runs the headless driver on the key script in a fresh directory; leaves its
# screenshot and saved file there.
run_headless() {
    local dir=$1
    shift
    mkdir -p "$dir"
    printf '%s\n' "$@" >"$dir/keys"
    (cd "$dir" && "$headless" --keys keys --screenshot screen.png >"$dir/headless.log" 2>&1)
}

# Starts vorb in a directory and waits for its window; sets pid and window.
start_vorb() {
    local dir=$1
    mkdir -p "$dir"
    (cd "$dir" && exec "$vorb" >"$dir/vorb.log" 2>&1) &
    pid=$!
    started+=("$pid")
    window=$(timeout 10 xdotool search --sync --pid "$pid" --name '^Vorb$' | head -n1)
    [[ -n $window ]] || { fail "no window from vorb in $dir"; return 1; }
    xdotool windowfocus --sync "$window"
}

send() {
    local action=$1
    case $action in
    key\ *) xdotool key --delay 20 ${action#key } ;;
    type\ *) xdotool type --delay 20 -- "${action#type }" ;;
    esac
    # The user types slower than the program works, as in the key script.
    sleep 0.15
}

# The window shows what the headless driver drew, within a few seconds.
expect_picture() {
    local expected=$1 what=$2
    for _ in $(seq 50); do
        "$probe" compare "$window" "$expected" 2>/dev/null && return 0
        sleep 0.1
    done
    "$probe" compare "$window" "$expected" "$work/seen-$checks.png" 2>&1 | head -n 6
    fail "$what: the window differs from $expected (seen: $work/seen-$checks.png)"
}

# Waits for vorb to end and checks its status.
expect_exit() {
    local want=$1 what=$2 status
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$what: vorb is still running"
        kill "$pid"
    fi
    wait "$pid"
    status=$?
    [[ $status == "$want" ]] || fail "$what: exit status $status, not $want"
}

expect_same_file() {
    local got=$1 want=$2 what=$3
    if [[ ! -f $want ]]; then
        fail "$what: the headless run wrote no $want"
    elif ! cmp -s "$got" "$want"; then
        fail "$what: $got differs from $want"
    fi
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

echo "== keys, pictures and the exit key"
start_vorb "$work/window" || exit 1
script=()
checks=0
for step in "${steps[@]}"; do
    if [[ $step == check ]]; then
        checks=$((checks + 1))
        run_headless "$work/headless-$checks" "${script[@]}"
        expect_picture "$work/headless-$checks/screen.png" "check $checks after: ${script[*]}"
    else
        script+=("${step%%|*}")
        send "${step#*|}"
    fi
done

echo "== waiting costs nothing; the picture follows the window's size and comes back when shown"
before=$(cpu_ticks "$pid")
sleep 2
after=$(cpu_ticks "$pid")
echo "CPU while idle for 2 s: $(((after - before) * 10)) ms; $(grep VmRSS "/proc/$pid/status")"
((after - before <= 5)) || fail "vorb used $(((after - before) * 10)) ms of CPU while idle for 2 s"
for size in "700 500" "1400 1000" "1280 960"; do
    xdotool windowsize --sync "$window" $size
    expect_picture "$work/headless-$checks/screen.png" "window of $size"
done
# Hidden and shown again, the window is drawn anew from the last frame.
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
expect_picture "$work/headless-$checks/screen.png" "window shown again"

send "key F7"
expect_exit 0 "F7"
run_headless "$work/headless-exit" "${script[@]}" F7
expect_same_file "$work/window/vorb1.dat" "$work/headless-exit/vorb1.dat" "F7"

# Each way of ending the program saves the inputs accepted so far; a number
# half typed at a prompt is not one of them.
prefix=('"2"' '"25"' 'Enter')
prefix_keys=('type 2' 'type 25' 'key Return')
end_by() {
    local how=$1 dir=$work/$2
    start_vorb "$dir" || return
    for action in "${prefix_keys[@]}"; do send "$action"; done
    send "type x"
    send "type 123"
    case $how in
    close) "$probe" close "$window" ;;
    *) kill -s "$how" "$pid" ;;
    esac
    expect_exit 0 "$how"
    expect_same_file "$dir/vorb1.dat" "$work/headless-prefix/vorb1.dat" "$how"
}
echo "== closing the window, SIGTERM and SIGINT save the inputs"
run_headless "$work/headless-prefix" "${prefix[@]}" F7
end_by close close
end_by TERM sigterm
end_by INT sigint

echo "== a save that fails still ends the program, with one line saying why"
mkdir -p "$work/unsaveable/vorb1.dat" # a directory in the file's place
start_vorb "$work/unsaveable" && {
    "$probe" close "$window"
    expect_exit 1 "failed save"
    lines=$(wc -l <"$work/unsaveable/vorb.log")
    grep -q 'vorb1\.dat' "$work/unsaveable/vorb.log" && ((lines == 1)) ||
        fail "failed save: stderr was: $(cat "$work/unsaveable/vorb.log")"
}

echo "== without a display"
# XDG_RUNTIME_DIR as a login session has it, else the Wayland library has its
# own complaint to make.
mkdir -m 700 "$work/runtime"
(cd "$work" && XDG_RUNTIME_DIR=$work/runtime timeout 10 env -u DISPLAY "$vorb" >"$work/nodisplay.log" 2>&1)
status=$?
lines=$(wc -l <"$work/nodisplay.log")
((status != 0 && lines == 1)) || fail "without a display: status $status, output: $(cat "$work/nodisplay.log")"
[[ ! -e $work/vorb1.dat ]] || fail "without a display: vorb1.dat written"

if ((failures == 0)); then echo "window end to end: all passed"; fi
((failures == 0))
