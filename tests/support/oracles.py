# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
"""What the Python cross-checks share: importing the outside tool they check
against, and their last lines.

A missing tool is ctest's skip (status 77), or a failure when the environment
has VORB_REQUIRE_ORACLES=1, as CI does, so that CI can never skip a check.
"""
import os
import sys


def missing(what, why):
    if os.environ.get("VORB_REQUIRE_ORACLES") == "1":
        sys.exit("%s is missing (%s), and VORB_REQUIRE_ORACLES=1 demands it" % (what, why))
    print("skipped: no %s for this python (%s)" % (what, why))
    sys.exit(77)


def import_skrf():
    """scikit-rf, with the alias Debian's scikit-rf 0.15 still uses."""
    try:
        import numpy

        numpy.complex = complex
        import skrf
        from skrf.media import DefinedGammaZ0  # noqa: F401 (the checks use it)
    except ImportError as why:
        missing("scikit-rf", why)
    return skrf


def finish(failures, passed, failed):
    """Prints the failures and the tally; the exit status for ctest."""
    for f in failures:
        print(f)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0
