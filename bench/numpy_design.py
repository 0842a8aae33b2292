#!/usr/bin/python3
"""numpy computing what vorb-design computes, vectorised, from the parts in
its JSON: either the sweep's figures of both networks (G, RL, dissipated
loss, group delay) over N log-spaced points, or N Monte Carlo trials (RL at
fo, G at 2 fo and 3 fo of parts drawn evenly within their tolerances, then
the percentiles and the yield). Both from the chain matrix of each arm in
turn, finite-Q parts as the JSON's losses say. Prints the seconds the
computation took (imports and reading the JSON left out).

Usage: numpy_design.py sweep DESIGN.json START_HZ STOP_HZ POINTS
       numpy_design.py montecarlo DESIGN.json TRIALS TOL_L TOL_C
"""
import json
import sys
import time

import numpy as np


def part_impedance(value, inductor, f, doc):
    losses, fo = doc["losses"], doc["inputs"]["fo_MHz"] * 1e6
    w = 2 * np.pi * f
    x = w * value if inductor else -1 / (w * value)
    Qu = losses["QuL"] if inductor else losses["QuC"]
    r = 0
    if Qu is not None:
        wq = w if losses["law"] == "constant" else 2 * np.pi * fo
        r = (wq * value if inductor else 1 / (wq * value)) / Qu
    return r + 1j * x


def chain(doc, name, f, values=None):
    """A, B, C, D of the network over f (values: the parts' values, one row a trial)."""
    A, B, C, D = 1 + 0j, 0j, 0j, 1 + 0j
    for k, part in enumerate(doc[name]["parts"].values()):
        value = part["built"] if values is None else values[k]
        Z = part_impedance(value, part["unit"] == "H", f, doc)
        if part["place"] == "series":
            A, B, C, D = A, A * Z + B, C, C * Z + D
        else:
            Y = 1 / Z
            A, B, C, D = A + B * Y, B, C + D * Y, D
    return A, B, C, D


def figures(doc, name, f, R1, R2, values=None):
    A, B, C, D = chain(doc, name, f, values)
    den = A * R2 + B + (C * R2 + D) * R1
    G = 10 * np.log10(4 * R1 * R2 / np.abs(den) ** 2)
    Zin = (A * R2 + B) / (C * R2 + D)
    RL = -20 * np.log10(np.maximum(np.abs((Zin - R1) / (Zin + R1)), 1e-6))
    return G, RL, A, B, C, D, den


def sweep(doc, start, stop, points):
    R1, R2 = doc["inputs"]["R1_ohm"], doc["inputs"]["R2_ohm"]
    began = time.perf_counter()
    f = np.geomspace(start, stop, points)
    out = {}
    for name in ("lowpass", "highpass"):
        G, RL, A, B, C, D, den = figures(doc, name, f, R1, R2)
        V1, I1 = A + B / R2, C + D / R2
        loss = 10 * np.log10(R2 * (V1 * np.conj(I1)).real)
        phase = np.unwrap(np.angle(np.conj(den)))
        delay = -np.gradient(phase, 2 * np.pi * f)
        out[name] = (G, RL, loss, delay)
    return time.perf_counter() - began


def montecarlo(doc, trials, tol_l, tol_c):
    R1, R2 = doc["inputs"]["R1_ohm"], doc["inputs"]["R2_ohm"]
    fo = doc["inputs"]["fo_MHz"] * 1e6
    began = time.perf_counter()
    rng = np.random.default_rng(1)
    out = {}
    for name in ("lowpass", "highpass"):
        values = []
        for part in doc[name]["parts"].values():
            tol = tol_l if part["unit"] == "H" else tol_c
            values.append(part["built"] * (1 + tol * rng.uniform(-1, 1, trials)))
        RL = figures(doc, name, fo, R1, R2, values)[1]
        G2 = figures(doc, name, 2 * fo, R1, R2, values)[0]
        G3 = figures(doc, name, 3 * fo, R1, R2, values)[0]
        out[name] = [np.percentile(x, [5, 50, 95]) for x in (RL, G2, G3)] + [np.mean(RL >= 0)]
    return time.perf_counter() - began


def main():
    doc = json.load(open(sys.argv[2]))
    if sys.argv[1] == "sweep":
        seconds = sweep(doc, float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]))
    else:
        seconds = montecarlo(doc, int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
    print(f"{seconds:.6f}")


if __name__ == "__main__":
    main()
