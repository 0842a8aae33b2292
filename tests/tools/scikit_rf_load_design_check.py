#!/usr/bin/python3
"""vorb-design --load checked with scikit-rf.

For a table of designs, ideal and lossy, and loads given as R+jX at fo
(series R-L and R-C) and as a measured one-port file: scikit-rf builds each
network from the parts in the JSON document with its own elements, makes
the load itself (a resistor and an inductor or capacitor to ground, or its
own reading of the same .s1p, interpolated), and works out the transducer
gain from the source R1 into the load, |S21|^2 (1 - |GL|^2) / |1 - S22 GL|^2
with the network referred to R1 and 50 ohm, and the return loss at the R1
end of the network terminated in the load. The CSV's sweep, the JSON's six
rows, RL at fx and at fo, and the load's power under --power all agree
within 1e-6 dB (1e-6 relative for the power).

Usage: scikit_rf_load_design_check.py VORB_DESIGN
"""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Skips (status 77) or fails under VORB_REQUIRE_ORACLES=1 without scikit-rf.
from scikit_rf_check import built_by_skrf, finish, skrf  # noqa: E402
import numpy  # noqa: E402
from skrf.media import DefinedGammaZ0  # noqa: E402

DB_TOLERANCE = 1e-6
POWER = 100.0

DESIGNS = [
    ("20 m, 50 to 25 ohm", ["--fo", "14.2", "--fx", "30", "--r1", "50", "--r2", "25", "--q", "3"]),
    ("tube to coax", ["--fo", "7.1", "--fx", "21.3", "--r1", "2000", "--r2", "50", "--q", "12"]),
]
LOSSES = [("ideal", []), ("lossy", ["--qu-l", "80", "--qu-c", "400", "--q-law", "constant"])]
LOADS = ["25+j10", "60-j35", "40", "antenna.s1p"]


def antenna(f):
    """A measured-looking load: a short vertical's R-L-C with rising loss."""
    w = 2 * numpy.pi * f
    return 15 + 30 * (f / 30e6) ** 2 + 1j * (w * 3e-6 - 1 / (w * 80e-12))


def write_antenna(d):
    f = numpy.geomspace(1e6, 100e6, 73)
    z = antenna(f)
    s = ((z - 50) / (z + 50)).reshape(-1, 1, 1)
    net = skrf.Network(frequency=skrf.Frequency.from_f(f, unit="hz"), s=s, z0=50)
    net.write_touchstone(filename="antenna", dir=d, form="ma")
    return os.path.join(d, "antenna.s1p")


def skrf_load(text, frequency, fo, d):
    """The load as a one-port at 50 ohm, made by scikit-rf."""
    if text.endswith(".s1p"):
        return skrf.Network(os.path.join(d, text)).interpolate(frequency)
    media = DefinedGammaZ0(frequency=frequency, z0=50)
    m = re.fullmatch(r"([0-9.]+)(?:([+-])j([0-9.]+))?", text)
    R, X = float(m[1]), (float(m[3]) * (1 if m[2] == "+" else -1) if m[2] else 0.0)
    element = media.resistor(R)
    w0 = 2 * numpy.pi * fo
    if X > 0:
        element = element ** media.inductor(X / w0)
    elif X < 0:
        element = element ** media.capacitor(1 / (w0 * -X))
    return element ** media.short()


def figures(two_port, load, R1):
    """G into the load and RL at the R1 end, dB."""
    gl = load.s[:, 0, 0]
    referred = two_port.copy()
    referred.renormalize([R1, 50])
    s11, s21 = referred.s[:, 0, 0], referred.s[:, 1, 0]
    s12, s22 = referred.s[:, 0, 1], referred.s[:, 1, 1]
    G = abs(s21) ** 2 * (1 - abs(gl) ** 2) / abs(1 - s22 * gl) ** 2
    gin = s11 + s12 * s21 * gl / (1 - s22 * gl)
    RL = -20 * numpy.log10(numpy.maximum(abs(gin), 1e-6))
    return 10 * numpy.log10(G), RL


def worst(a, b):
    return float(numpy.max(numpy.abs(numpy.asarray(a) - numpy.asarray(b))))


def check(program, label, args, load_text, d, failures):
    subprocess.run([program, *args, "--load", load_text, "--sweep", "2:90:201", "--power",
                    str(POWER), "--json", "d.json", "--csv", "s.csv", "-q"], cwd=d, check=True)
    with open(os.path.join(d, "d.json")) as f:
        doc = json.load(f)
    csv = numpy.genfromtxt(os.path.join(d, "s.csv"), delimiter=",", names=True)
    R1 = doc["inputs"]["R1_ohm"]
    fo = doc["inputs"]["fo_MHz"] * 1e6
    if doc["load"]["text"] != load_text:
        failures.append(f"{label}: the JSON's load is {doc['load']}")
    # The rows are taken at the calculation's single-precision frequencies,
    # which the JSON gives as their shortest decimals.
    rows_hz = [float(numpy.float32(r["f_MHz"])) * 1e6 for r in doc["lowpass"]["rows"]]
    for name in ("lowpass", "highpass"):
        where = f"{label}, {name}"
        sweep = skrf.Frequency.from_f(csv["f_MHz"] * 1e6, unit="hz")
        G, RL = figures(built_by_skrf(doc, name, sweep), skrf_load(load_text, sweep, fo, d), R1)
        if worst(G, csv[f"{name}_G_dB"]) > DB_TOLERANCE:
            failures.append(f"{where}: sweep G differs by {worst(G, csv[f'{name}_G_dB']):.3g} dB")
        if worst(RL, csv[f"{name}_RL_dB"]) > DB_TOLERANCE:
            failures.append(f"{where}: sweep RL differs by "
                            f"{worst(RL, csv[f'{name}_RL_dB']):.3g} dB")
        # The six rows, then fo.
        points = skrf.Frequency.from_f(rows_hz + [fo], unit="hz")
        G, RL = figures(built_by_skrf(doc, name, points), skrf_load(load_text, points, fo, d), R1)
        net = doc[name]
        rows = [r["G_dB"] for r in net["rows"]]
        if worst(G[:6], rows) > DB_TOLERANCE:
            failures.append(f"{where}: the rows' G differ by {worst(G[:6], rows):.3g} dB")
        if abs(RL[5] - net["RL_fx_dB"]) > DB_TOLERANCE:
            failures.append(f"{where}: RL at fx {net['RL_fx_dB']} against {RL[5]}")
        if abs(G[6] - net["at_fo"]["G_dB"]) > DB_TOLERANCE or \
                abs(RL[6] - net["at_fo"]["RL_dB"]) > DB_TOLERANCE:
            failures.append(f"{where}: at fo {net['at_fo']} against G {G[6]}, RL {RL[6]}")
        load_W = POWER * 10 ** (G[6] / 10)
        if abs(net["stress"]["load_W"] - load_W) > 1e-6 * load_W:
            failures.append(f"{where}: power into the load {net['stress']['load_W']} W "
                            f"against {load_W} W")


def main():
    program = os.path.abspath(sys.argv[1])
    failures, passed, failed = [], 0, 0
    with tempfile.TemporaryDirectory() as d:
        write_antenna(d)
        for design, design_args in DESIGNS:
            for losses, loss_args in LOSSES:
                for load in LOADS:
                    label = f"{design}, {losses}, --load {load}"
                    before = len(failures)
                    check(program, label, design_args + loss_args, load, d, failures)
                    ok = len(failures) == before
                    passed, failed = passed + ok, failed + (not ok)
                    print(f"{label}: {'ok' if ok else 'FAILED'}")
        # Beyond the file: refused, naming the option and the file.
        beyond = subprocess.run([program, "--fo", "14.2", "--fx", "200", "--load", "antenna.s1p"],
                                cwd=d, capture_output=True, text=True)
        if beyond.returncode != 2 or "--load: antenna.s1p: 200 MHz lies outside" not in \
                beyond.stderr:
            failures.append(f"fx beyond the file: status {beyond.returncode}, {beyond.stderr!r}")
            failed += 1
    return finish(failures, passed, failed)


if __name__ == "__main__":
    sys.exit(main())
