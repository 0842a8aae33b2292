#!/usr/bin/env bash
# Builds everything and runs every test. On a fresh Debian 12 machine it first
# installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${VORB_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VORB_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
# The web page, which the browser tests load; built once, later calls find it done.
scripts/web.sh
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
