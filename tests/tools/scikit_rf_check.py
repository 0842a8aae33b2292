#!/usr/bin/python3
"""The Touchstone files of vorb-design read by scikit-rf.

For a table of designs, ideal and lossy: scikit-rf reads both 1.x files
(lowpass and highpass, 50 ohm), and builds the same networks itself from the
parts in the JSON document with its own circuit elements; its S-parameters
equal the file's within 1e-9. Renormalised to R1 and R2, the 50-ohm file
gives the transducer gain and the return loss of the CSV, and the
S-parameters of the Touchstone 2.0 file (referred to R1 and R2).

Usage: scikit_rf_check.py VORB_DESIGN
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from oracles import finish, import_skrf  # noqa: E402

skrf = import_skrf()
import numpy  # noqa: E402
from skrf.media import DefinedGammaZ0  # noqa: E402

S_TOLERANCE = 1e-9
DB_TOLERANCE = 1e-6

DESIGNS = [
    ("equal 50 ohm", ["--fo", "100", "--fx", "200", "--r1", "50", "--r2", "50", "--q", "1"]),
    ("50 to 12.5 ohm", ["--fo", "14.2", "--fx", "7", "--r1", "50", "--r2", "12.5", "--q", "3"]),
    ("tube to coax", ["--fo", "7.1", "--fx", "21.3", "--r1", "2000", "--r2", "50", "--q", "12"]),
    ("low Q", ["--fo", "450", "--fx", "150", "--r1", "75", "--r2", "50", "--q", "0.8"]),
]
LOSSES = [
    ("ideal", []),
    ("fixed", ["--qu-l", "100", "--qu-c", "500"]),
    ("constant", ["--qu-l", "60", "--qu-c", "300", "--q-law", "constant"]),
]
# Which parts are in series, from the R1 end.
SERIES = {"lowpass": [False, True, False], "highpass": [True, False, True]}


def part_resistance(kind, value, f, losses, fo):
    Qu = losses["QuL"] if kind == "H" else losses["QuC"]
    if Qu is None:
        return None
    at = numpy.full_like(f, fo) if losses["law"] == "fixed" else f
    w = 2 * numpy.pi * at
    x = w * value if kind == "H" else 1 / (w * value)
    return x / Qu


def built_by_skrf(doc, name, frequency):
    """The network as scikit-rf's own elements make it, at 50 ohm."""
    media = DefinedGammaZ0(frequency=frequency, z0=50)
    fo = doc["inputs"]["fo_MHz"] * 1e6
    network = None
    for (part_name, part), series in zip(doc[name]["parts"].items(), SERIES[name]):
        element = media.inductor(part["built"]) if part["unit"] == "H" else \
            media.capacitor(part["built"])
        R = part_resistance(part["unit"], part["built"], frequency.f, doc["losses"], fo)
        if R is not None:
            element = media.resistor(R) ** element
        if not series:
            element = media.shunt(element ** media.short())
        network = element if network is None else network ** element
    return network


def touchstone2(path):
    """Frequencies (Hz), S (n x 2 x 2) and the references of a 2.0 file."""
    rows, reference = [], None
    with open(path) as f:
        for line in f:
            line = line.split("!")[0].strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                if line.lower().startswith("[reference]"):
                    reference = [float(v) for v in line.split()[1:]]
                continue
            rows.append([float(v) for v in line.split()])
    data = numpy.array(rows)
    s = numpy.empty((len(data), 2, 2), dtype=complex)
    # 21_12: S11 S21 S12 S22
    for k, (i, j) in enumerate([(0, 0), (1, 0), (0, 1), (1, 1)]):
        s[:, i, j] = data[:, 1 + 2 * k] + 1j * data[:, 2 + 2 * k]
    return data[:, 0] * 1e6, s, reference


def worst(a, b):
    return float(numpy.max(numpy.abs(a - b)))


def check(program, label, args, failures):
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([program, *args, "--sweep", "0.5:5000:301", "--touchstone", "t",
                        "--touchstone2", "t2", "--json", "d.json", "--csv", "s.csv", "-q"],
                       cwd=d, check=True)
        with open(os.path.join(d, "d.json")) as f:
            doc = json.load(f)
        csv = numpy.genfromtxt(os.path.join(d, "s.csv"), delimiter=",", names=True)
        R1, R2 = doc["inputs"]["R1_ohm"], doc["inputs"]["R2_ohm"]
        for name in ("lowpass", "highpass"):
            where = f"{label}, {name}"
            read = skrf.Network(os.path.join(d, f"t-{name}.s2p"))
            if not numpy.allclose(read.z0, 50):
                failures.append(f"{where}: reference {read.z0[0]} is not 50 ohm")
            if worst(read.f, csv["f_MHz"] * 1e6) > 1e-6:
                failures.append(f"{where}: frequencies differ from the CSV's")
            own = built_by_skrf(doc, name, read.frequency)
            if worst(read.s, own.s) > S_TOLERANCE:
                failures.append(f"{where}: S differs from scikit-rf's network by "
                                f"{worst(read.s, own.s):.3g}")
            renormalised = read.copy()
            renormalised.renormalize([R1, R2])
            s21 = numpy.abs(renormalised.s[:, 1, 0])
            s11 = numpy.abs(renormalised.s[:, 0, 0])
            G = 20 * numpy.log10(s21)
            RL = -20 * numpy.log10(numpy.maximum(s11, 1e-6))
            band = G > -100
            if worst(G[band], csv[f"{name}_G_dB"][band]) > DB_TOLERANCE:
                failures.append(f"{where}: renormalised G differs from the CSV by "
                                f"{worst(G[band], csv[f'{name}_G_dB'][band]):.3g} dB")
            matched = RL < 100
            if worst(RL[matched], csv[f"{name}_RL_dB"][matched]) > DB_TOLERANCE:
                failures.append(f"{where}: renormalised RL differs from the CSV")
            f2, s2, reference = touchstone2(os.path.join(d, f"t2-{name}.ts"))
            if reference != [R1, R2]:
                failures.append(f"{where}: [Reference] is {reference}, not [{R1}, {R2}]")
            if worst(f2, read.f) > 1e-6 or worst(s2, renormalised.s) > S_TOLERANCE:
                failures.append(f"{where}: the 2.0 file differs from the renormalised 1.x file "
                                f"by {worst(s2, renormalised.s):.3g}")


def main():
    program = os.path.abspath(sys.argv[1])
    failures, passed, failed = [], 0, 0
    for design, design_args in DESIGNS:
        for losses, loss_args in LOSSES:
            before = len(failures)
            check(program, f"{design}, {losses}", design_args + loss_args, failures)
            ok = len(failures) == before
            passed, failed = passed + ok, failed + (not ok)
            print(f"{design}, {losses}: {'ok' if ok else 'FAILED'}")
    return finish(failures, passed, failed)


if __name__ == "__main__":
    sys.exit(main())
