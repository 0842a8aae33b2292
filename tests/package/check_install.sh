#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a user's desktop
# and manual reader will meet there: every file in its place, the desktop
# entry and the metainfo clean under their validators and pointing at each
# other, the icon the entry names, the program the entry starts, and manual
# pages that render without a warning.
#
# usage: check_install.sh CMAKE BUILD_DIR APP_ID VERSION PROGRAM...
# Exit status 77 (skipped) when a validator is not installed.
set -uo pipefail
cmake=$1 build=$2 id=$3 version=$4
shift 4
programs=("$@")

for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$root/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
share=$root/usr/share

expected=(
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$id.svg"
    share/man/man1/vorb.1.gz share/man/man1/vorb-headless.1.gz share/man/man1/vorb-design.1.gz
    share/doc/vorb/README.md share/doc/vorb/CHANGELOG.md share/doc/vorb/LICENSE
    share/doc/vorb/LICENSES/GPL-2.0-only.txt share/doc/vorb/copyright share/doc/vorb/changelog.gz
    share/doc/vorb/docs/screenshot.png share/doc/vorb/docs/plot.png share/doc/vorb/docs/manual.md
)
for size in $(cat "$(dirname "$0")/../../assets/icons/sizes"); do
    expected+=("share/icons/hicolor/${size}x$size/apps/$id.png")
done
for program in "${programs[@]}"; do expected+=("bin/$program"); done
if [[ " ${programs[*]} " == *" vorb-design "* ]]; then
    expected+=(share/bash-completion/completions/vorb-design
               share/zsh/vendor-completions/_vorb-design
               share/fish/vendor_completions.d/vorb-design.fish)
fi
for file in "${expected[@]}"; do
    [[ -f $root/usr/$file ]] || fail "not installed: $file"
done

# The installed README and its pages link only to what is installed beside them.
links=$(/usr/bin/python3 "$(dirname "$0")/../docs/check_links.py" "$share/doc/vorb") ||
    fail "the installed documents: $links"

# Each program installed answers --version with the project's version.
for program in "${programs[@]}"; do
    got=$("$root/usr/bin/$program" --version 2>&1)
    [[ $got == "$program $version" ]] || fail "$program --version printed: $got"
done

# The validators: any error or warning fails (a hint is advice only).
desktop=$share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1)
grep -E "error:|warning:" <<<"$out" && fail "desktop-file-validate: $out"
appstreamcli validate --no-net --no-color "$share/metainfo/$id.metainfo.xml" >"$root/as.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$root/as.log")"

# The entry starts an installed program, shows the installed icon, and the
# metainfo launches this entry.
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $root/usr/bin/$exec_program ]] || fail "the entry starts $exec_program, not installed"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ $icon == "$id" ]] || fail "the entry shows icon $icon, installed as $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo has no release $version"

# Manual pages: each renders, without a warning from the formatter.
for page in "$share"/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" ||
        fail "$(basename "$page") does not render"
done

((failures == 0)) && echo "installed files: all in place"
exit $((failures > 0))
