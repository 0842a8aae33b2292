#!/usr/bin/env bash
# Builds the program and starts the window. On a fresh Debian 12 machine it
# first installs the packages the build needs. The program reads and writes
# vorb1.dat in the directory you start it from.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${VORB_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorb
cd "$here"
exec "$OLDPWD/$build/src/platform/sdl/vorb"
