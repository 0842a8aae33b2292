#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# The program as a static web page, built by emscripten from Debian's packages.
#   scripts/web.sh [build]       build the site into build-web/site
#   scripts/web.sh serve [PORT]  build it and serve it on http://127.0.0.1:PORT/ (8000)
#   scripts/web.sh bench         build it and measure it in chromium: page load to
#                                the first frame, a key press to the changed canvas
# On a fresh Debian 12 machine it first installs the packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-build}" in
build | bench) ;;
serve)
    port=${2:-8000}
    if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
        echo "web.sh: serve: the port must be a number from 1 to 65535, not '$port'" >&2
        exit 2
    fi
    ;;
*)
    echo "web.sh: unknown command '$1' (build, serve [PORT] or bench)" >&2
    exit 2
    ;;
esac

scripts/deps.sh web

build=${VORB_WEB_BUILD_DIR:-build-web}
# emscripten's optimiser steps run in node and look for Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORB_WEB_ANALYSIS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorb-web
# The analysis module, apart: it throws with WebAssembly's own exceptions,
# which the program's asyncify cannot have; it goes into the same site.
site_dir=$(cd "$build" && pwd)/site
emcmake cmake -S . -B "$build/analysis" -DCMAKE_BUILD_TYPE=Release -DVORB_WEB_ANALYSIS=ON \
    -DVORB_WEB_SITE_DIR="$site_dir" >/dev/null
cmake --build "$build/analysis" -j"$(nproc)" --target vorb-analysis
echo "The site: $build/site/"

if [ "${1:-}" = serve ]; then
    echo "Serving on http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
fi

if [ "${1:-}" = bench ]; then
    # The browser test's own set-up, measuring instead of comparing; it needs
    # no headless driver.
    exec tests/platform/web/run_browser_test.sh "$PWD" - "$PWD/$build/browser" --bench "${@:2}"
fi
