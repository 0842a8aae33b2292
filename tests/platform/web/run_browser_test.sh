#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# The web page in Debian's chromium, driven from node with puppeteer-core.
#   run_browser_test.sh SOURCE_DIR VORB_HEADLESS WORK_DIR [--bench]
# Builds the site when it is not up to date (scripts/web.sh), installs the
# test's node packages into WORK_DIR, and exits 77 when the toolchain is absent.
set -euo pipefail
source_dir=$1 headless=$2 work=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

for tool in emcc node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: no $tool on this machine"
        exit 77
    fi
done
chromium=${VORB_CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then
    echo "skipped: no chromium at $chromium"
    exit 77
fi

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
