#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Puts an SPDX licence identifier into every file of the project that can
# hold a comment, and a REUSE-style ".license" file beside each binary one.
# Running it again changes nothing: a file that names an identifier in its
# first lines is left alone.
#
#   scripts/spdx.sh          add the identifiers
#   scripts/spdx.sh --check  only list the files without one (status 1 if any)
#
# Identifiers:
#   GPL-2.0-only  assets/fonts/default8x16.psf (from Debian's console-data:
#                 "covered by the GPL version 2.0"), as a sidecar file
#   MIT           everything else the project wrote: sources, headers,
#                 CMake files, scripts, the web page, manual pages, desktop
#                 entry, metainfo, the icon (SVG, and sidecars for its PNGs
#                 and the screenshot), test and fuzz support files
# Left out: the licence texts themselves, Markdown documents, JSON files (no
# comments), and data whose bytes are the point: the fuzz corpora, other test
# data, assets/icons/sizes.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
if [[ ${1:-} == --check ]]; then check=true; elif (($#)); then
    echo "spdx.sh: unknown argument '$1' (only --check)" >&2
    exit 2
fi

copyright="SPDX-FileCopyrightText: 2026 The Vorb developers"
missing=()

has_identifier() { head -n 5 "$1" | grep -q "SPDX-License-Identifier"; }

# comment_style FILE: the comment syntax for the file, or nothing to skip it.
comment_style() {
    case $1 in
    LICENSE | LICENSES/* | *.md | *.json | fuzz/corpus/* | tests/layers/*/*.txt) ;;
    *.cpp | *.h | *.h.in | *.js | *.mjs) echo "//" ;;
    *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | .ci/* | *.supp | *.txt | .gitignore | \
        .clang-format | *.desktop.in) echo "#" ;;
    *.1.in) echo '.\"' ;;
    *.svg | *.xml.in | *.html) echo "<!--" ;;
    esac
}

# add FILE STYLE LICENCE: the identifier as a comment, below a first line
# that must stay first (#! or <?xml / <!DOCTYPE).
add() {
    local file=$1 style=$2 licence=$3 lines
    if [[ $style == "<!--" ]]; then
        lines="<!-- $copyright -->"$'\n'"<!-- SPDX-License-Identifier: $licence -->"
    else
        lines="$style $copyright"$'\n'"$style SPDX-License-Identifier: $licence"
    fi
    local first
    first=$(head -n 1 "$file")
    local tmp
    tmp=$(mktemp "$file.spdx.XXXXXX")
    if [[ $first == '#!'* || $first == '<?xml'* || $first == '<!DOCTYPE'* ]]; then
        { printf '%s\n' "$first" "$lines"; tail -n +2 "$file"; } >"$tmp"
    else
        { printf '%s\n' "$lines"; cat "$file"; } >"$tmp"
    fi
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
}

# sidecar FILE LICENCE COPYRIGHT: FILE.license beside a binary file.
sidecar() {
    local file=$1 licence=$2 holder=$3
    [[ -f $file.license ]] && return
    if $check; then missing+=("$file.license"); return; fi
    printf 'SPDX-FileCopyrightText: %s\nSPDX-License-Identifier: %s\n' "$holder" "$licence" >"$file.license"
}

while IFS= read -r file; do
    [[ -f $file ]] || continue
    case $file in
    assets/fonts/*.psf)
        sidecar "$file" GPL-2.0-only "The authors of the Linux console fonts (Debian console-data)"
        continue
        ;;
    *.png) sidecar "$file" MIT "2026 The Vorb developers"; continue ;;
    esac
    style=$(comment_style "$file")
    [[ -n $style ]] || continue
    has_identifier "$file" && continue
    if $check; then missing+=("$file"); else add "$file" "$style" MIT; fi
done < <(git ls-files)

if $check; then
    ((${#missing[@]} == 0)) && { echo "every file names its licence"; exit 0; }
    printf 'no SPDX identifier: %s\n' "${missing[@]}"
    exit 1
fi
