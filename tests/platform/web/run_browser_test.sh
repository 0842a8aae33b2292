#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# The web page in Debian's chromium, driven from node with puppeteer-core.
#   run_browser_test.sh SOURCE_DIR VORB_HEADLESS WORK_DIR [--design VORB_DESIGN] [--bench]
# Builds the site when it is not up to date (scripts/web.sh), installs the
# test's node packages into WORK_DIR, and exits 77 when the toolchain is absent
# (1 with VORB_REQUIRE_ORACLES=1).
set -euo pipefail
source_dir=$1 headless=$2 work=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

# Status 77 is ctest's skip; VORB_REQUIRE_ORACLES=1 (CI) makes it a failure.
skip() {
    if [ "${VORB_REQUIRE_ORACLES:-}" = 1 ]; then
        echo "$1, and VORB_REQUIRE_ORACLES=1 demands it" >&2
        exit 1
    fi
    echo "skipped: $1"
    exit 77
}
for tool in emcc node npm; do
    command -v "$tool" >/dev/null || skip "no $tool on this machine"
done
chromium=${VORB_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || skip "no chromium at $chromium"

site_build=${VORB_WEB_BUILD_DIR:-$source_dir/build-web}
mkdir -p "$work"
if ! VORB_WEB_BUILD_DIR=$site_build "$source_dir/scripts/web.sh" >"$work/site-build.log" 2>&1; then
    cat "$work/site-build.log"
    echo "the site did not build"
    exit 1
fi

# The test's node packages, as the lock file has them; node finds them beside
# the test script, so both go to the work directory.
cp "$here/browserTest.mjs" "$work/"
if ! cmp -s "$here/package-lock.json" "$work/node_modules/.vorb-lock.json"; then
    cp "$here/package.json" "$here/package-lock.json" "$work/"
    (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$here/package-lock.json" "$work/node_modules/.vorb-lock.json"
fi

export VORB_CHROMIUM=$chromium
exec node "$work/browserTest.mjs" --site "$site_build/site" --headless "$headless" "$@"
