#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
"""vorb-design filter against scipy's analog prototypes, through the command.

For a table of filters given as a user gives them (the cutoff in MHz, the
ripple as dB or as an SWR, both forms, several orders), the JSON document's
sweep from 0.1 fc to 10 fc and the gain of the ladder rebuilt here from the
document's parts alone (place, arm, value) both equal the magnitude of
scipy's prototype of the same response within 0.01 dB. For the elliptic
filters, the stopband edge and the traps the document gives are where scipy's
prototype reaches the stopband loss and where its numerator has its zeros.

Usage: filter_command_scipy_check.py VORB_DESIGN
"""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from oracles import finish, missing  # noqa: E402

try:
    import numpy
    from scipy import signal
except ImportError as why:
    missing("scipy", why)

DB_TOLERANCE = 0.01

# options, and the response as scipy takes it: type, order, ripple dB, stop dB
CASES = [
    (["--type", "butterworth", "--order", "3", "--fc", "5"], ("butterworth", 3, 0, 0)),
    (["--type", "butterworth", "--order", "6", "--fc", "21", "--form", "t"],
     ("butterworth", 6, 0, 0)),
    (["--order", "5", "--fc", "4.2", "--ripple", "0.1"], ("chebyshev", 5, 0.1, 0)),
    (["--order", "9", "--fc", "15", "--ripple", "0.5", "--form", "t", "--r", "75"],
     ("chebyshev", 9, 0.5, 0)),
    (["--order", "7", "--fc", "1.9", "--max-swr", "1.1"],
     ("chebyshev", 7, -10 * math.log10(1 - (0.1 / 2.1) ** 2), 0)),
    (["--type", "elliptic", "--order", "3", "--fc", "50", "--ripple", "0.2", "--stop-db", "30"],
     ("elliptic", 3, 0.2, 30)),
    (["--type", "elliptic", "--order", "5", "--fc", "7.5", "--ripple", "0.05", "--stop-db", "50",
      "--form", "t"], ("elliptic", 5, 0.05, 50)),
    (["--type", "elliptic", "--order", "7", "--fc", "29", "--ripple", "0.1", "--stop-db", "65"],
     ("elliptic", 7, 0.1, 65)),
    (["--type", "elliptic", "--order", "9", "--fc", "3.8", "--ripple", "0.01", "--stop-db", "80",
      "--form", "t"], ("elliptic", 9, 0.01, 80)),
]


def prototype(kind, order, ripple, stop):
    if kind == "butterworth":
        return signal.butter(order, 1.0, analog=True)
    if kind == "chebyshev":
        return signal.cheby1(order, ripple, 1.0, analog=True)
    return signal.ellip(order, ripple, stop, 1.0, analog=True)


def prototype_db(ba, x):
    _, h = signal.freqs(ba[0], ba[1], worN=x)
    return 20 * numpy.log10(numpy.abs(h))


def ladder_db(network, f, R):
    """Transducer gain between R and R of the parts, joined by their arms."""
    arms = {}
    for p in network["parts"].values():
        arms.setdefault(p["arm"], (p["place"], []))[1].append((p["unit"], p["built"]))
    w = 2j * math.pi * f
    A, B, C, D = (numpy.ones_like(w), numpy.zeros_like(w), numpy.zeros_like(w),
                  numpy.ones_like(w))
    for index in sorted(arms):
        place, parts = arms[index]
        Z = [w * v if unit == "H" else 1 / (w * v) for unit, v in parts]
        if place == "series":
            Za = 1 / sum(1 / z for z in Z)
            B, D = B + A * Za, D + C * Za
        else:
            Ya = 1 / sum(Z)
            A, C = A + B * Ya, C + D * Ya
    return 20 * numpy.log10(numpy.abs(2 / (A + B / R + C * R + D)))


def stopband_edge(ba, stop):
    lo, hi = 1.0, 20.0
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        if prototype_db(ba, [mid])[0] > -stop + 1e-9:
            lo = mid
        else:
            hi = mid
    return hi


def check(design, options, response):
    fc = float(options[options.index("--fc") + 1])
    args = [design, "filter", *options, "--sweep", f"{fc / 10!r}:{fc * 10!r}:801", "--json", "-"]
    doc = json.loads(subprocess.run(args, check=True, capture_output=True, text=True).stdout)
    net = doc["filter"]
    problems = []
    if net["topology"] != "ladder" or net["order"] != response[1]:
        problems.append(f"topology {net['topology']}, order {net['order']}")
    f = numpy.array(doc["sweep"]["f_MHz"])
    x = f / fc
    ba = prototype(*response)
    expected = prototype_db(ba, x)
    shown = expected > -150  # deep in a notch both are far below any use
    for name, got in (("sweep", numpy.array(doc["sweep"]["filter"]["G_dB"])),
                      ("rebuilt ladder", ladder_db(net, f * 1e6, net["R_ohm"]))):
        worst = float(numpy.max(numpy.abs(got[shown] - expected[shown])))
        if worst > DB_TOLERANCE:
            problems.append(f"{name}: {worst:.3g} dB from scipy")
    if response[0] == "elliptic":
        edge = stopband_edge(ba, response[3])
        if abs(net["fs_MHz"] / (edge * fc) - 1) > 1e-6:
            problems.append(f"fs {net['fs_MHz']} MHz, scipy {edge * fc} MHz")
        zeros = sorted(abs(z.imag) for z in numpy.roots(ba[0]) if z.imag > 0)
        traps = [t / fc for t in net["traps_MHz"]]
        if len(zeros) != len(traps) or any(abs(a / b - 1) > 1e-6 for a, b in zip(zeros, traps)):
            problems.append(f"traps {traps} fc, scipy {zeros} fc")
    return problems


def main():
    failures, passed = [], 0
    for options, response in CASES:
        problems = check(sys.argv[1], options, response)
        if problems:
            failures.append(" ".join(options) + ": " + "; ".join(problems))
        else:
            passed += 1
    return finish(failures, passed, len(failures))


if __name__ == "__main__":
    sys.exit(main())
