#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Installs the Debian packages a task needs, when any is missing. Runs apt-get
# as root, or through sudo.
#
#   scripts/deps.sh [GROUP...]    (no group: all of them)
#
#   run      building vorb and vorb-headless, and running the window
#   tools    building vorb-design (plots through cairo, JSON output)
#   test     the rest the test suite needs: test libraries, Xvfb and xdotool
#            for the window, validators of the installed files, the web page's
#            compiler and browser, ngspice and scikit-rf to check vorb-design
#            against, scipy to check the filters' synthesis against
#   fuzz     clang with libFuzzer and the sanitizers
#   bench    Google Benchmark, and XTest for the window's latency
#   package  what cpack and the package checks use
#   web      the web page's compiler (emscripten)
set -euo pipefail

declare -A groups=(
    [run]="cmake g++ make pkg-config libpng-dev libsdl2-dev libcli11-dev"
    [tools]="libcairo2-dev libfontconfig-dev fonts-dejavu-core nlohmann-json3-dev"
    [test]="libgtest-dev libgmock-dev xvfb xdotool xauth libx11-dev fonts-dejavu-core
            poppler-utils libxml2-dev desktop-file-utils appstream man-db
            emscripten binaryen terser chromium ngspice python3-scikit-rf python3-scipy"
    [fuzz]="clang libclang-rt-14-dev"
    [bench]="libbenchmark-dev libx11-dev libxtst-dev xvfb"
    [package]="dpkg-dev file lintian desktop-file-utils appstream man-db"
    [web]="emscripten binaryen terser"
)
# What each group builds on.
declare -A needs=([test]="run tools" [fuzz]="run" [bench]="run" [package]="run tools" [web]="run")

wanted=("$@")
((${#wanted[@]})) || wanted=(run tools test fuzz bench package web)
packages=()
add_group() {
    [[ -v groups[$1] ]] || { echo "deps.sh: unknown group '$1'" >&2; exit 2; }
    local dep
    for dep in ${needs[$1]:-}; do add_group "$dep"; done
    packages+=(${groups[$1]})
}
for group in "${wanted[@]}"; do add_group "$group"; done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# The web page's browser tests run in node with packages from npm. A node
# from elsewhere (NodeSource) brings its own npm, which Debian's would clash with.
if [[ " ${wanted[*]} " == *" test "* ]] && ! command -v npm >/dev/null; then missing+=(npm); fi

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
