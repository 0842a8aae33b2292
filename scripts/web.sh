#!/usr/bin/env bash
# The program as a static web page, built by emscripten from Debian's packages.
#   scripts/web.sh               build the site into build-web/site
#   scripts/web.sh serve [PORT]  build it and serve it on http://127.0.0.1:PORT/ (8000)
# On a fresh Debian 12 machine it first installs the packages it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make emscripten binaryen python3)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${VORB_WEB_BUILD_DIR:-build-web}
# emscripten's optimiser steps run in node and look for Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorb-web
echo "The site: $build/site/"

if [ "${1:-}" = serve ]; then
    port=${2:-8000}
    echo "Serving on http://127.0.0.1:$port/ (Ctrl+C ends)"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build/site"
fi
