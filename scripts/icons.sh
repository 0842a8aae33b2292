#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Renders the program's icon, assets/icons/vorb.svg, at the sizes of the
# desktop's icon theme into assets/icons/vorb-<size>.png. The PNGs are kept in
# the repository, so building needs no SVG renderer; run this after changing
# the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends librsvg2-bin
fi
for size in $(cat assets/icons/sizes); do
    rsvg-convert -w "$size" -h "$size" assets/icons/vorb.svg -o "assets/icons/vorb-$size.png"
done
