#!/usr/bin/python3
"""scikit-rf computing the same sweep as vorb-design's benchmark: both
networks of a design from the parts in vorb-design's JSON, finite-Q parts,
over N log-spaced points, with its vectorised network arithmetic (media
elements cascaded with **), then G and RL between R1 and R2. Prints the
seconds the computation took (imports and reading the JSON left out).

Usage: skrf_sweep.py DESIGN.json START_HZ STOP_HZ POINTS
"""
import json
import sys
import time

import numpy

numpy.complex = complex  # Debian's scikit-rf 0.15 still uses the old alias
import skrf  # noqa: E402
from skrf.media import DefinedGammaZ0  # noqa: E402

SERIES = {"lowpass": [False, True, False], "highpass": [True, False, True]}


def network(doc, name, media, f):
    losses = doc["losses"]
    fo = doc["inputs"]["fo_MHz"] * 1e6
    result = None
    for part, series in zip(doc[name]["parts"].values(), SERIES[name]):
        inductor = part["unit"] == "H"
        value = part["built"]
        element = media.inductor(value) if inductor else media.capacitor(value)
        Qu = losses["QuL"] if inductor else losses["QuC"]
        if Qu is not None:
            w = 2 * numpy.pi * (f if losses["law"] == "constant" else fo)
            x = w * value if inductor else 1 / (w * value)
            element = media.resistor(x / Qu) ** element
        if not series:
            element = media.shunt(element ** media.short())
        result = element if result is None else result ** element
    return result


def main():
    doc = json.load(open(sys.argv[1]))
    start, stop, points = float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    R1, R2 = doc["inputs"]["R1_ohm"], doc["inputs"]["R2_ohm"]
    began = time.perf_counter()
    frequency = skrf.Frequency.from_f(numpy.geomspace(start, stop, points), unit="hz")
    media = DefinedGammaZ0(frequency=frequency, z0=50)
    figures = {}
    for name in ("lowpass", "highpass"):
        n = network(doc, name, media, frequency.f)
        n.renormalize([R1, R2])
        G = 20 * numpy.log10(numpy.abs(n.s[:, 1, 0]))
        RL = -20 * numpy.log10(numpy.maximum(numpy.abs(n.s[:, 0, 0]), 1e-6))
        figures[name] = (G, RL)
    elapsed = time.perf_counter() - began
    print(f"{elapsed:.3f}")
    # one figure from each, so that the work is not left undone
    print(" ".join(f"{figures[k][0][points // 2]:.6f}" for k in figures), file=sys.stderr)


if __name__ == "__main__":
    main()
