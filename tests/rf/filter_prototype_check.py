#!/usr/bin/python3
"""The synthesised lowpass ladders against scipy's analog prototypes and ngspice.

For a table of Butterworth, Chebyshev and elliptic filters of several orders,
in both forms, the ladder's transducer gain from 0.1 fc to 10 fc (printed by
vorb_filter_sweep) equals the magnitude of scipy's analog prototype of the
same response within 0.01 dB, and so does ngspice's AC analysis of the
ladder's parts (when ngspice is installed); unequal terminations lower the Butterworth
response by the mismatch at DC, 4 R1 R2 / (R1 + R2)^2. For the elliptic
filters the stopband edge scipy's degree equation gives is the one reported.

Usage: filter_prototype_check.py VORB_FILTER_SWEEP
Exits 77 (skipped) when scipy is missing, unless VORB_REQUIRE_ORACLES=1.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from oracles import missing  # noqa: E402

try:
    import numpy
    from scipy import signal
except ImportError as why:
    missing("scipy", why)

DB_TOLERANCE = 0.01
POINTS = 801

# type, form, order, ripple dB, stop dB, R1, R2
CASES = [
    ("butterworth", "pi", 2, 0, 0, 50, 50),
    ("butterworth", "t", 5, 0, 0, 50, 50),
    ("butterworth", "pi", 8, 0, 0, 50, 50),
    ("butterworth", "t", 11, 0, 0, 75, 75),
    ("butterworth", "pi", 3, 0, 0, 50, 200),
    ("butterworth", "pi", 4, 0, 0, 100, 50),
    ("butterworth", "t", 6, 0, 0, 50, 100),
    ("butterworth", "t", 7, 0, 0, 300, 50),
    ("chebyshev", "pi", 3, 0.5, 0, 50, 50),
    ("chebyshev", "t", 5, 0.1, 0, 50, 50),
    ("chebyshev", "pi", 7, 0.0097, 0, 50, 50),
    ("chebyshev", "t", 9, 1.0, 0, 50, 50),
    ("chebyshev", "pi", 11, 0.01, 0, 50, 50),
    ("elliptic", "pi", 3, 0.1, 30, 50, 50),
    ("elliptic", "t", 3, 1.0, 20, 50, 50),
    ("elliptic", "pi", 5, 0.1, 50, 50, 50),
    ("elliptic", "t", 5, 0.05, 60, 50, 50),
    ("elliptic", "pi", 7, 0.1, 60, 50, 50),
    ("elliptic", "t", 7, 0.01, 70, 50, 50),
    ("elliptic", "pi", 9, 0.05, 80, 50, 50),
    ("elliptic", "t", 9, 0.1, 90, 50, 50),
]


def prototype_db(kind, order, ripple, stop, w):
    if kind == "butterworth":
        b, a = signal.butter(order, 1.0, analog=True)
    elif kind == "chebyshev":
        b, a = signal.cheby1(order, ripple, 1.0, analog=True)
    else:
        b, a = signal.ellip(order, ripple, stop, 1.0, analog=True)
    _, h = signal.freqs(b, a, worN=w)
    return 20 * numpy.log10(numpy.abs(h))


def stopband_edge(order, ripple, stop):
    """Where scipy's elliptic prototype first reaches the stopband loss."""
    b, a = signal.ellip(order, ripple, stop, 1.0, analog=True)
    lo, hi = 1.0, 20.0
    for _ in range(200):
        mid = math.sqrt(lo * hi)
        _, h = signal.freqs(b, a, worN=[mid])
        if 20 * math.log10(abs(h[0])) > -stop + 1e-9:
            lo = mid
        else:
            hi = mid
    return hi


def ngspice_gain_db(arms, R1, R2, w):
    """The ladder's transducer gain as ngspice computes it at w (in fc, 1 MHz)."""
    lines = ["* ladder", "V1 src 0 AC 1", f"Rs src n0 {R1!r}"]
    node = 0
    for i, (place, elements) in enumerate(arms):
        if place == "series":  # the elements in parallel
            for j, (kind, value) in enumerate(elements):
                lines.append(f"{kind}{i}_{j} n{node} n{node + 1} {value!r}")
            node += 1
        else:  # the elements in series, to ground
            top = f"n{node}"
            for j, (kind, value) in enumerate(elements):
                bottom = "0" if j == len(elements) - 1 else f"m{i}"
                lines.append(f"{kind}{i}_{j} {top} {bottom} {value!r}")
                top = bottom
    lines.append(f"Rl n{node} 0 {R2!r}")
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "out.txt")
        # One single-point sweep for each frequency, appended to one file.
        lines += [".control", "set wr_singlescale"]
        for x in w:
            f = x * 1e6
            lines += [f"ac lin 1 {f!r} {f!r}", f"wrdata {data} v(n{node})", "set appendwrite"]
        lines += [".endc", ".end"]
        path = os.path.join(tmp, "ladder.cir")
        with open(path, "w") as out:
            out.write("\n".join(lines) + "\n")
        # ngspice -b ends with status 1 when a netlist has no .print line,
        # so the written rows are what tell that it ran.
        run = subprocess.run(["ngspice", "-b", path], capture_output=True, text=True)
        if not os.path.exists(data):
            raise RuntimeError("ngspice wrote nothing:\n" + run.stdout + run.stderr)
        values = []
        with open(data) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and _is_number(parts[0]):
                    values.append(complex(float(parts[1]), float(parts[2])))
    if len(values) != len(w):
        raise RuntimeError(f"ngspice gave {len(values)} points of {len(w)}")
    V2 = numpy.array(values)
    # Power into R2 over the power available from the 1 V source behind R1.
    return 10 * numpy.log10(numpy.abs(V2) ** 2 / R2 * (4 * R1))


def _is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def main():
    sweep = sys.argv[1]
    failures = 0
    for kind, form, order, ripple, stop, R1, R2 in CASES:
        name = f"{kind} {form} n={order} ripple={ripple} stop={stop} R={R1}/{R2}"
        out = subprocess.run([sweep, kind, form, str(order), str(ripple), str(stop), str(R1),
                              str(R2), str(POINTS)], check=True, capture_output=True, text=True)
        lines = out.stdout.split("\n")
        fs = float(lines[0].split()[1])
        arms = []
        for line in lines[1:]:
            if line.startswith("arm "):
                words = line.split()
                arms.append((words[1], [(words[i], float(words[i + 1]))
                                        for i in range(2, len(words), 2)]))
        rows = numpy.array([[float(v) for v in line.split()] for line in lines[1:]
                            if line and not line.startswith("arm ")])
        w, gain = rows[:, 0], rows[:, 1]
        expected = prototype_db(kind, order, ripple, stop, w)
        expected += 10 * math.log10(4 * R1 * R2 / (R1 + R2) ** 2)
        # Deep in an elliptic notch both sides are far below any use; there
        # the comparison is of two large numbers, so it stops at -150 dB.
        shown = expected > -150
        worst = float(numpy.max(numpy.abs(gain[shown] - expected[shown])))
        ok = worst <= DB_TOLERANCE
        spice = ""
        if not shutil.which("ngspice") and os.environ.get("VORB_REQUIRE_ORACLES") == "1":
            sys.exit("ngspice is missing, and VORB_REQUIRE_ORACLES=1 demands it")
        if shutil.which("ngspice"):
            pick = numpy.arange(0, len(w), 40)
            by_spice = ngspice_gain_db(arms, R1, R2, w[pick])
            seen = expected[pick] > -150
            spice_worst = float(numpy.max(numpy.abs(by_spice[seen] - expected[pick][seen])))
            ok = ok and spice_worst <= DB_TOLERANCE
            spice = f", ngspice {spice_worst:.2e} dB"
        if kind == "elliptic":
            edge = stopband_edge(order, ripple, stop)
            edge_ok = abs(fs / edge - 1) < 1e-6
            ok = ok and edge_ok
            print(f"{name}: worst {worst:.2e} dB{spice}, fs/fc {fs:.6f} (scipy {edge:.6f})")
        else:
            print(f"{name}: worst {worst:.2e} dB{spice}")
        if not ok:
            failures += 1
            print("  FAILED")
    print(f"{len(CASES) - failures} of {len(CASES)} ladders match")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
