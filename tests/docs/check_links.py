#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
"""Checks the links between the Markdown documents: every relative link and
image in README.md, docs/*.md, and CONTRIBUTING.md and CHANGELOG.md where
they are, under DIR names a file that exists there, and
every #anchor names a heading of its target as a Markdown renderer makes one
(lower case, punctuation dropped, blanks turned into hyphens, repeats
numbered). Web addresses are not followed.

    check_links.py DIR       (a source tree, or an installed doc directory)
"""
import re
import sys
from pathlib import Path

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^\s*(```|~~~)")


def prose_lines(text):
    """The lines outside code blocks: fenced, or indented by four blanks after
    a blank line."""
    in_fence = in_indented = False
    previous_blank = True
    for line in text.splitlines():
        if FENCE.match(line):
            in_fence = not in_fence
        elif not in_fence:
            blank = not line.strip()
            in_indented = line.startswith("    ") and (in_indented or previous_blank) or (
                blank and in_indented)
            if not in_indented:
                yield line
            previous_blank = blank


def anchors(text):
    seen = {}
    result = set()
    for line in prose_lines(text):
        m = re.match(r"^(#{1,6})\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        slug = m.group(2).strip().lower()
        slug = re.sub(r"[^\w\- ]", "", slug)
        slug = slug.replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def check(root):
    faults = []
    links = 0
    documents = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    documents += [root / name for name in ("CONTRIBUTING.md", "CHANGELOG.md") if (root / name).exists()]
    for doc in documents:
        if not doc.exists():
            faults.append(f"{doc}: missing")
            continue
        text = doc.read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"^[a-z]+:", target):
                    continue
                links += 1
                path, _, anchor = target.partition("#")
                file = (doc.parent / path).resolve() if path else doc
                where = f"{doc.relative_to(root)}:{number}: {target}"
                if not file.exists():
                    faults.append(f"{where}: no file {path}")
                elif anchor and file.suffix == ".md":
                    if anchor not in anchors(file.read_text(encoding="utf-8")):
                        faults.append(f"{where}: no heading #{anchor} in {path or doc.name}")
    return faults, len(documents), links


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults, count, links = check(Path(sys.argv[1]).resolve())
    for fault in faults:
        print(fault)
    if not faults:
        print(f"{links} links in {count} documents resolve")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
