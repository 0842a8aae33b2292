#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Builds everything and runs every test. On a fresh Debian 12 machine it first
# installs the packages the build and the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
build=${VORB_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORB_BUILD_TESTS=ON -DVORB_BUILD_TOOLS=ON \
    ${VORB_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
