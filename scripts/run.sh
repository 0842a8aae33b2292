#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Builds the window program and the headless driver and starts the window;
# arguments go to vorb (scripts/run.sh --help). On a fresh Debian 12 machine
# it first installs the packages building and running the window need, and
# nothing for the tests. The program reads and writes vorb1.dat in the
# directory you start it from. The programs are build/vorb and
# build/vorb-headless.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
scripts/deps.sh run
build=${VORB_BUILD_DIR:-build}
# A build tree of its own is left as it is configured (scripts/test.sh makes
# one with the tests); a fresh one leaves out what the window does not need.
if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" >/dev/null
else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORB_BUILD_TESTS=OFF \
        -DVORB_BUILD_TOOLS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vorb vorb-headless
program=$(pwd)/$build/vorb
cd "$here"
exec "$program" "$@"
