#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# vorb-design's sweeps and Monte Carlo beside its peers, measured in one run:
# the pi and the T of 14.2 MHz, 1500 to 50 ohm, Q1 10, finite-Q parts (QuL
# 100, QuC 400, the fixed law), log-spaced from 1 to 100 MHz. Prints
#  - the computation alone (Google Benchmark, bench/DesignSweepBench.cpp)
#    beside numpy's vectorised computation of the same figures
#    (bench/numpy_design.py);
#  - whole processes (medians): vorb-design writing each sweep file of
#    1,000,000 points, ngspice's `ac` of the same two networks from a netlist
#    of its own (bench/ngspice_netlist.py), 1,000,000 Monte Carlo trials
#    beside numpy's;
#  - the peak resident size of each sweep file at 10,000,000 points
#    (/usr/bin/time -v);
#  - the cost from 1,000 to 10,000,000 points and trials, the peers beside;
#  - start-up to the end of a 401-point run;
#  - with VORB_BENCH_BEFORE=PROGRAM (an earlier build of vorb-design), the
#    same 1,000,000-point runs and Monte Carlo of that program beside.
# VORB_JOBS limits the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${VORB_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORB_BUILD_BENCHMARKS=ON \
    -DVORB_BUILD_TESTS=OFF -DVORB_BUILD_SDL=OFF >/dev/null
cmake --build "$build" -j"${VORB_JOBS:-$(nproc)}" --target vorb_design_bench vorb-design

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$(find "$PWD/$build" -name vorb-design -type f -perm -u+x | head -n 1)
cp bench/numpy_design.py bench/ngspice_netlist.py "$work/"
cd "$work"
"$program" --fo 14.2 --r1 1500 --r2 50 --q 10 --qu-l 100 --qu-c 400 --sweep 1:100:11 \
    --json design.json -q

echo "== the computation alone (Google Benchmark, $(nproc) cores) =="
"$OLDPWD/$build/bench/vorb_design_bench" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >bench.json

/usr/bin/python3 - "$program" "${VORB_BENCH_BEFORE:-}" <<'PY'
import json, os, re, statistics, subprocess, sys, time
program, before = sys.argv[1], sys.argv[2]
design = ["--fo", "14.2", "--r1", "1500", "--r2", "50", "--q", "10", "--qu-l", "100", "--qu-c", "400"]
bench = {b["name"]: b["real_time"] for b in json.load(open("bench.json"))["benchmarks"]
         if b["name"].endswith("_median")}
def gb(name):
    return [v for k, v in bench.items() if k.startswith(name + "/") or k == name + "_median"][0] / 1e3

def numpy(*args):
    out = subprocess.run(["/usr/bin/python3", "numpy_design.py", *map(str, args)],
                         capture_output=True, text=True, check=True).stdout
    return float(out.split()[-1])

def seconds(command, runs):
    times = []
    for _ in range(runs):
        began = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - began)
    return statistics.median(times)

def sweep(points, *output, exe=None):
    return [exe or program, *design, "--sweep", f"1:100:{points}", *output, "-q"]

def trials(n, exe=None):
    return [exe or program, *design, "--tol-l", "5", "--tol-c", "5", "--trials", str(n), "-q"]

def peak(command):
    r = subprocess.run(["/usr/bin/time", "-v", *command], capture_output=True, text=True, check=True)
    kb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", r.stderr).group(1))
    return kb / 1024, re.search(r"Elapsed \(wall clock\) time.*: (\S+)", r.stderr).group(1)

def ngspice(points):
    with open("net.cir", "w") as f:
        subprocess.run(["/usr/bin/python3", "ngspice_netlist.py", "design.json", "1e6", "1e8",
                        str(points)], stdout=f, check=True)
    return seconds(["ngspice", "-b", "net.cir"], 3 if points >= 1_000_000 else 5)

np_sweep = statistics.median(numpy("sweep", "design.json", 1e6, 1e8, 1_000_000) for _ in range(3))
np_mc = statistics.median(numpy("montecarlo", "design.json", 1_000_000, 0.05, 0.05) for _ in range(3))
print(f"{'G and RL alone (rf/Figures.h), one thread':48} {gb('sweepKernel') * 1e3:9.1f} ms")
print(f"{'sweep figures, one thread':48} {gb('sweepFiguresOneThread') * 1e3:9.1f} ms")
print(f"{'sweep figures, every core':48} {gb('sweepFiguresAllCores') * 1e3:9.1f} ms")
print(f"{'numpy, the same figures, vectorised':48} {np_sweep * 1e3:9.1f} ms")
print(f"{'  numpy / every core':48} {np_sweep / gb('sweepFiguresAllCores'):9.1f}x")
print(f"{'Monte Carlo 1 M trials, every core':48} {gb('monteCarloAllCores') * 1e3:9.1f} ms")

print("== whole processes, 1,000,000 points (medians) ==")
csv = seconds(sweep(1_000_000, "--csv", "out.csv"), 5)
rows = [("--csv FILE", csv)]
for label, output in [("--json FILE", ["--json", "out.json"]),
                      ("--touchstone PREFIX", ["--touchstone", "ts"]),
                      ("--touchstone2 PREFIX", ["--touchstone2", "ts2"]),
                      ("--csv FILE --jobs 1", ["--csv", "out.csv", "--jobs", "1"])]:
    rows.append((label, seconds(sweep(1_000_000, *output), 5)))
spice = ngspice(1_000_000)
for label, t in rows:
    print(f"vorb-design {label:36} {t * 1e3:9.0f} ms  ({t / csv:4.2f} x the CSV)")
print(f"{'ngspice ac, both networks':48} {spice * 1e3:9.0f} ms")
print(f"{'  ngspice / vorb-design --csv':48} {spice / csv:9.1f}x")
# What the file costs: the same run into /dev/null, and the kernel alone
# taking as many bytes (dd of zeros in 1 MB writes, synced) and renaming
# them over the file of the run before, its directory synced.
piped = seconds(sweep(1_000_000, "--csv", "-"), 5)
size = os.path.getsize("out.csv")
def replaced():
    began = time.perf_counter()
    subprocess.run(["dd", "if=/dev/zero", "of=floor.tmp", "bs=1M", f"count={-(-size // 2**20)}",
                    "conv=fsync"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    os.rename("floor.tmp", "floor.bin")
    directory = os.open(".", os.O_RDONLY)
    os.fsync(directory)
    os.close(directory)
    return time.perf_counter() - began
replaced()
kernel = statistics.median(replaced() for _ in range(5))
os.remove("floor.bin")
print(f"{'vorb-design --csv - into /dev/null':48} {piped * 1e3:9.0f} ms")
print(f"{'the kernel alone: the bytes written, replaced':48} {kernel * 1e3:9.0f} ms")
print(f"{'  ngspice / that':48} {spice / kernel:9.1f}x")
mc = seconds(trials(1_000_000), 5)
print(f"{'vorb-design, 1 M Monte Carlo trials':48} {mc * 1e3:9.0f} ms")
print(f"{'numpy, 1 M trials, vectorised':48} {np_mc * 1e3:9.0f} ms")
print(f"{'  numpy / vorb-design':48} {np_mc / mc:9.1f}x")

print("== peak resident size, 10,000,000 points ==")
for label, output in [("--csv FILE", ["--csv", "out.csv"]), ("--json FILE", ["--json", "out.json"]),
                      ("--touchstone PREFIX", ["--touchstone", "ts"]),
                      ("--touchstone2 PREFIX", ["--touchstone2", "ts2"])]:
    mb, wall = peak(sweep(10_000_000, *output))
    print(f"vorb-design {label:36} {mb:7.1f} MB  {wall}")
    for name in os.listdir("."):
        if name.startswith(("out.", "ts")): os.remove(name)

print("== cost from 1 k to 10 M (medians; per point or trial in ns) ==")
print(f"{'n':>10} {'--csv':>10} {'ns/pt':>7} {'numpy':>10} {'ngspice':>10} {'trials':>10} {'ns/trial':>8} {'numpy MC':>10}")
for n in [1_000, 10_000, 100_000, 1_000_000, 10_000_000]:
    runs = 3 if n >= 1_000_000 else 5
    c = seconds(sweep(n, "--csv", "out.csv"), runs)
    m = seconds(trials(n), runs)
    npx = numpy("sweep", "design.json", 1e6, 1e8, n) if n <= 1_000_000 else float("nan")
    npm = numpy("montecarlo", "design.json", n, 0.05, 0.05) if n <= 1_000_000 else float("nan")
    sp = ngspice(n) if n <= 1_000_000 else float("nan")
    print(f"{n:>10} {c * 1e3:8.1f}ms {c / n * 1e9:7.0f} {npx * 1e3:8.1f}ms {sp * 1e3:8.1f}ms "
          f"{m * 1e3:8.1f}ms {m / n * 1e9:8.0f} {npm * 1e3:8.1f}ms")
os.remove("out.csv")

print("== start-up ==")
print(f"{'401 points, --csv -, the whole process':48} "
      f"{seconds([program, *design, '--csv', '-'], 21) * 1e3:9.1f} ms")
if before:
    print("== the earlier program, the same runs (medians; peak resident size) ==")
    for label, output in [("--csv FILE", ["--csv", "out.csv"]), ("--json FILE", ["--json", "out.json"]),
                          ("--touchstone PREFIX", ["--touchstone", "ts"]),
                          ("--touchstone2 PREFIX", ["--touchstone2", "ts2"])]:
        t = seconds(sweep(1_000_000, *output, exe=before), 3)
        mb, _ = peak(sweep(1_000_000, *output, exe=before))
        print(f"earlier {label:40} {t * 1e3:9.0f} ms  {mb:7.1f} MB")
    print(f"{'earlier, 1 M Monte Carlo trials':48} {seconds(trials(1_000_000, exe=before), 3) * 1e3:9.0f} ms")
    print(f"{'earlier, 401 points, --csv -':48} "
          f"{seconds([before, *design, '--csv', '-'], 21) * 1e3:9.1f} ms")
print(f"load average at the end: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
PY
