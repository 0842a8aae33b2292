#!/usr/bin/python3
"""A netlist of its own for ngspice: both networks of vorb-design's JSON,
each between a source of R1 and a load of R2, finite-Q parts as series
resistors (the fixed law: |X(fo)|/Qu), and one `ac dec` analysis over the
sweep, nothing printed. Written to standard output.

Usage: ngspice_netlist.py DESIGN.json START_HZ STOP_HZ POINTS
"""
import json
import math
import sys


def main():
    doc = json.load(open(sys.argv[1]))
    start, stop, points = float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    R1, R2 = doc["inputs"]["R1_ohm"], doc["inputs"]["R2_ohm"]
    fo = doc["inputs"]["fo_MHz"] * 1e6
    losses = doc["losses"]
    if losses["law"] != "fixed":
        sys.exit("the netlist's series resistors hold the fixed law only")
    lines = ["* both networks, fixed-law finite Q"]
    for name in ("lowpass", "highpass"):
        lines += [f"V{name} {name}_s 0 AC 1", f"R{name}_1 {name}_s {name}_0 {R1!r}"]
        node, count = f"{name}_0", 0
        for label, part in doc[name]["parts"].items():
            inductor = part["unit"] == "H"
            value = part["built"]
            Qu = losses["QuL"] if inductor else losses["QuC"]
            x = 2 * math.pi * fo * value if inductor else 1 / (2 * math.pi * fo * value)
            element = "L" if inductor else "C"
            count += 1
            if part["place"] == "series":
                nxt, mid = f"{name}_{count}", f"{name}_m{count}"
                lines.append(f"{element}{name}{label} {node} {mid} {value!r}")
                lines.append(f"R{name}{label} {mid} {nxt} {x / Qu if Qu else 1e-9!r}")
                node = nxt
            else:
                mid = f"{name}_m{count}"
                lines.append(f"{element}{name}{label} {node} {mid} {value!r}")
                lines.append(f"R{name}{label} {mid} 0 {x / Qu if Qu else 1e-9!r}")
        lines.append(f"R{name}_2 {node} 0 {R2!r}")
    decades = math.log10(stop / start)
    per_decade = max(1, round((points - 1) / decades))
    lines += [".control", f"ac dec {per_decade} {start!r} {stop!r}", "quit 0", ".endc", ".end"]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
