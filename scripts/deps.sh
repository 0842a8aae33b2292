#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the window and the web
# page need, when any is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libpng-dev libsdl2-dev
          libbenchmark-dev xvfb xdotool xauth clang libclang-rt-14-dev libx11-dev libxtst-dev
          libcairo2-dev libfontconfig-dev fonts-dejavu-core poppler-utils libxml2-dev
          emscripten binaryen chromium
          libcli11-dev nlohmann-json3-dev ngspice python3-scikit-rf)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# The web page's browser tests run in node with packages from npm. A node
# from elsewhere (NodeSource) brings its own npm, which Debian's would clash with.
if ! command -v npm >/dev/null; then missing+=(npm); fi

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
