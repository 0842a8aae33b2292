#!/usr/bin/python3
"""Measured loads read by the program and by scikit-rf.

An antenna-like load (a series R-L-C whose resistance rises with frequency)
is sampled at uneven frequencies. scikit-rf writes it as a one-port
Touchstone file in each of its forms (RI, MA, DB) against 50 and 75 ohm;
the same samples are written here as Y and Z files (normalised to R, the
format's rule), in other frequency units, several points to a line. The
program reads every file and gives the impedance at frequencies between the
samples and on them; scikit-rf reads its own file and interpolates it at the
same frequencies (linear in the real and imaginary parts of S). They agree
within 1e-9 relative. A frequency beyond the file is refused by both.

Usage: scikit_rf_load_check.py VORB_LOAD_PROBE
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from oracles import finish, import_skrf  # noqa: E402

skrf = import_skrf()
import numpy  # noqa: E402

TOLERANCE = 1e-9


def antenna(f):
    w = 2 * numpy.pi * f
    R = 12 + 40 * (f / 30e6) ** 2
    return R + 1j * (w * 2.2e-6 - 1 / (w * 150e-12))


SAMPLES = numpy.array([1.8, 2.0, 3.5, 3.8, 5.3, 7.0, 7.2, 10.1, 14.0, 14.35, 18.1, 21.0,
                       24.9, 28.0, 29.7]) * 1e6
# Between the samples, on them, and the two ends.
PROBES = numpy.concatenate([numpy.linspace(1.8e6, 29.7e6, 97), SAMPLES[3:6], [14.2e6]])
UNITS = {"HZ": 1.0, "KHZ": 1e3, "MHZ": 1e6, "GHZ": 1e9}


def pair(v, form):
    if form == "RI":
        return v.real, v.imag
    angle = numpy.degrees(numpy.angle(v))
    if form == "MA":
        return abs(v), angle
    return 20 * numpy.log10(abs(v)), angle


def own_file(path, values, parameter, form, unit, R, per_line):
    """values normalised as the parameter's rule says, written here."""
    with open(path, "w") as f:
        f.write(f"! {parameter} {form} against {R} ohm\n# {unit} {parameter} {form} R {R}\n")
        records = [f"{fi / UNITS[unit]!r} {a!r} {b!r}"
                   for fi, (a, b) in zip(SAMPLES, (pair(v, form) for v in values))]
        for i in range(0, len(records), per_line):
            f.write("  ".join(records[i:i + per_line]) + "\n")


def probe(program, path, frequencies):
    out = subprocess.run([program, path, "1e6", *[repr(float(f)) for f in frequencies]],
                         check=True, capture_output=True, text=True).stdout
    rows = numpy.array([[float(v) for v in line.split()] for line in out.splitlines()])
    return rows[:, 1] + 1j * rows[:, 2]


def main():
    program = os.path.abspath(sys.argv[1])
    Z = antenna(SAMPLES)
    failures, passed = [], 0
    with tempfile.TemporaryDirectory() as d:
        for R in (50.0, 75.0):
            s = ((Z - R) / (Z + R)).reshape(-1, 1, 1)
            network = skrf.Network(frequency=skrf.Frequency.from_f(SAMPLES, unit="hz"), s=s,
                                   z0=R, name=f"antenna{int(R)}")
            files = []
            for form in ("ri", "ma", "db"):
                name = f"skrf-{form}-{int(R)}"
                network.write_touchstone(filename=name, dir=d, form=form)
                files.append(os.path.join(d, name + ".s1p"))
            z, y = Z / R, R / Z
            for parameter, values, form, unit, per_line in (
                    ("Z", z, "RI", "MHZ", 1), ("Z", z, "MA", "KHZ", 3),
                    ("Y", y, "DB", "GHZ", 2), ("Y", y, "RI", "HZ", 4),
                    ("S", s[:, 0, 0], "MA", "MHZ", 15)):
                path = os.path.join(d, f"own-{parameter}-{form}-{unit}-{int(R)}.s1p")
                own_file(path, values, parameter, form, unit, R, per_line)
                files.append(path)
            # scikit-rf's own reading of its own file, interpolated.
            read = skrf.Network(files[0])
            expected = read.interpolate(skrf.Frequency.from_f(PROBES, unit="hz")).z[:, 0, 0]
            if numpy.max(abs(read.z[:, 0, 0] - Z) / abs(Z)) > TOLERANCE:
                failures.append(f"R {R}: scikit-rf does not read back the samples")
            for path in files:
                got = probe(program, path, PROBES)
                worst = float(numpy.max(abs(got - expected) / abs(expected)))
                ok = worst <= TOLERANCE
                passed += ok
                print(f"{os.path.basename(path)}: {'ok' if ok else 'FAILED'} "
                      f"(worst {worst:.2g})")
                if not ok:
                    failures.append(f"{os.path.basename(path)}: differs by {worst:.3g}")
            beyond = subprocess.run([program, files[0], "1e6", "30e6"], capture_output=True,
                                    text=True)
            if beyond.returncode != 1 or "outside" not in beyond.stderr:
                failures.append(f"R {R}: 30 MHz beyond the file was not refused")
            try:
                read.interpolate(skrf.Frequency.from_f([30e6], unit="hz"))
                failures.append("scikit-rf extrapolated beyond the file")
            except ValueError:
                pass
    return finish(failures, passed, len(failures))


if __name__ == "__main__":
    sys.exit(main())
