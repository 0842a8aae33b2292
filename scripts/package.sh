#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Builds the Debian package and checks it as a packager and a user would:
# lintian at error level, the files it holds, apt's view of installing it on
# this machine, and the installed programs, manual pages and desktop entry run
# from a throwaway root the package is unpacked into.
#
#   scripts/package.sh        # leaves the package in build-package/package/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
build=${VORB_PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DVORB_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/package/*.deb
(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/package/vorb_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

echo "== lintian"
# Only errors fail; the rest is shown.
lintian --fail-on error "$deb" || fail "lintian found errors"

echo "== apt"
apt-get install --simulate "./$deb" >"$build/apt.log" 2>&1 || fail "apt cannot install it: $(tail -3 "$build/apt.log")"

echo "== the unpacked package"
root=$(mktemp -d)
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$root"
id=$(basename "$(ls "$root"/usr/share/applications/*.desktop)" .desktop)
version=$(dpkg-deb --field "$deb" Version)
for file in usr/bin/vorb usr/bin/vorb-headless usr/bin/vorb-design \
    usr/share/man/man1/vorb.1.gz usr/share/man/man1/vorb-headless.1.gz \
    usr/share/man/man1/vorb-design.1.gz usr/share/applications/"$id".desktop \
    usr/share/metainfo/"$id".metainfo.xml usr/share/icons/hicolor/scalable/apps/"$id".svg \
    usr/share/icons/hicolor/48x48/apps/"$id".png usr/share/doc/vorb/copyright \
    usr/share/doc/vorb/changelog.gz usr/share/doc/vorb/README.md usr/share/doc/vorb/CHANGELOG.md \
    usr/share/doc/vorb/LICENSE usr/share/doc/vorb/LICENSES/GPL-2.0-only.txt; do
    [[ -f $root/$file ]] || fail "not in the package: /$file"
done
for program in vorb vorb-headless vorb-design; do
    got=$("$root/usr/bin/$program" --version 2>&1) || true
    [[ $got == "$program $version" ]] || fail "$program --version printed: $got"
done
MANPATH=$root/usr/share/man man -w vorb >/dev/null 2>&1 || fail "man vorb finds no page"
MANPATH=$root/usr/share/man MANWIDTH=80 man vorb 2>/dev/null | grep "vorb $version" >/dev/null ||
    fail "man vorb does not show the version"
desktop-file-validate "$root/usr/share/applications/$id.desktop" | grep -E "error:|warning:" &&
    fail "desktop-file-validate"
appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"

# The desktop entry's command, in a home of its own: without a display it
# says so; under Xvfb it opens the window, and F7 leaves the inputs in the
# user's state directory.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
read -r -a command <<<"$exec_line"
home=$root/home
mkdir -p "$home"
out=$(env -i HOME="$home" PATH=/usr/bin:/bin "$root/usr/bin/${command[0]}" "${command[@]:1}" 2>&1) && true
[[ $out == "vorb: no display to open the window on" ]] || fail "the entry's command without a display: $out"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
    started+=($!)
    for _ in $(seq 100); do [[ -s $root/display ]] && break; sleep 0.1; done
    display=:$(head -n1 "$root/display")
    env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$display" \
        "$root/usr/bin/${command[0]}" "${command[@]:1}" &
    started+=($!)
    vorb_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(DISPLAY=$display xdotool search --name '^Vorb$' 2>/dev/null | head -1) && [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "the entry's command opened no window"
    DISPLAY=$display xdotool windowfocus --sync "$window" key F7 2>/dev/null || true
    wait "$vorb_pid" || fail "vorb ended with status $?"
    saved=$home/.local/state/vorb/vorb1.dat
    [[ $(cat "$saved" 2>/dev/null) == $'100,200,50,50,1\r' ]] ||
        fail "F7 left no saved inputs in $saved"
else
    echo "(no Xvfb or xdotool: the window is not opened)"
fi

if ((failures)); then exit 1; fi
echo "package: all checks passed"
