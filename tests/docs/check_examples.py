#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
"""Runs the command examples of the README and the pages of docs/ and checks
that each prints what the document shows.

An example is an indented block whose lines start with "$ " (a command,
continued by a trailing backslash) followed by the lines it prints. Every
printed line shown must be among the lines the command writes (standard
output and standard error, trailing blanks ignored); a line ending in " ..."
stands for any line that starts with the rest, and "..." alone for lines left
out. A command shown printing nothing must exit with status 0. The commands
of one document run in order in a fresh directory where `build` is the build
tree and `docs/` exists, so `build/vorb-design` and files an earlier command
wrote are found as in the document. A command that writes a picture of
docs/ must make the very bytes kept there.

    check_examples.py SOURCE_DIR BUILD_DIR

Exit status 77 (skipped) when a program an example calls is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def examples(text):
    """(line number, command, shown lines) for each "$ " command."""
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        if not lines[i].startswith("    $ "):
            i += 1
            continue
        number, command = i + 1, lines[i][6:]
        while command.endswith("\\"):
            i += 1
            command = command[:-1] + " " + lines[i].strip()
        shown = []
        i += 1
        while i < len(lines) and not lines[i].startswith("    $ "):
            if lines[i].startswith("    "):
                shown.append(lines[i][4:].rstrip())
            elif lines[i].strip() or not (i + 1 < len(lines) and lines[i + 1].startswith("    ")):
                break
            else:
                shown.append("")
            i += 1
        yield number, command, [s for s in shown if s not in ("...", "")]


def found(line, printed):
    if line.endswith(" ..."):
        return any(p.startswith(line[:-4]) for p in printed)
    return line in printed


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, build = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    documents = [source / "README.md"] + sorted((source / "docs").glob("*.md"))
    faults, run, skipped = [], 0, []
    for doc in documents:
        cases = list(examples(doc.read_text(encoding="utf-8")))
        if not cases:
            continue
        with tempfile.TemporaryDirectory() as work:
            os.symlink(build, Path(work) / "build")
            (Path(work) / "docs").mkdir()
            for number, command, shown in cases:
                programs = [w for w in re.findall(r"(?:^|\|)\s*([\w./-]+)", command)]
                absent = [p for p in programs if not p.startswith("build/") and not shutil.which(p)]
                if absent:
                    skipped.append(f"{doc.name}:{number}: no {absent[0]}")
                    continue
                result = subprocess.run(command, shell=True, cwd=work, capture_output=True,
                                        text=True, timeout=120)
                printed = [p.rstrip() for p in (result.stdout + result.stderr).splitlines()]
                run += 1
                where = f"{doc.relative_to(source)}:{number}: {command}"
                for line in shown:
                    if not found(line, printed):
                        faults.append(f"{where}\n    shows:   {line}\n    printed: "
                                      + "\n             ".join(printed[:40]))
                        break
                if not shown and result.returncode != 0:
                    faults.append(f"{where}: exit status {result.returncode}: {result.stderr}")
                # A picture the documents show is the one its command makes.
                for picture in re.findall(r"(docs/[\w.-]+\.png)", command):
                    made, kept = Path(work) / picture, source / picture
                    if made.exists() and kept.read_bytes() != made.read_bytes():
                        faults.append(f"{where}: makes another {picture} than the one kept")
    for fault in faults:
        print(fault)
    for skip in skipped:
        print(f"skipped {skip}")
    print(f"{run} examples run, {len(faults)} faults")
    if faults:
        return 1
    return 77 if skipped else 0


if __name__ == "__main__":
    sys.exit(main())
