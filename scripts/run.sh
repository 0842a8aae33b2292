#!/usr/bin/env bash
# Builds the program and starts the window. On a fresh Debian 12 machine it
# first installs the packages the build needs. The program reads and writes
# vorb1.dat in the directory you start it from.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
scripts/deps.sh
# The build directory, relative to the repository unless given absolute.
build=${VORB_BUILD_DIR:-build}
case $build in
/*) ;;
*) build=$(pwd)/$build ;;
esac
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorb
cd "$here"
exec "$build/src/platform/sdl/vorb"
