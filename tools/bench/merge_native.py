#!/usr/bin/env python3
"""The folders of stored reports that the merge rows read, and dumpconfig merge natively over the
simulated machine against its floor (bench_merge_floor) over them: each run a whole process, its
output thrown away. Writes one JSON document of the shape bench_merge.exe writes: for each size
the merge's median time and peak resident size, the floor's steps and merge / floor; and how the
times grow.

Usage: merge_native.py make REPORT.json FLEETS   (writes FLEETS/1000/, 10000/, 100000/)
       merge_native.py DUMPCONFIG FLOOR FLEETS OUT.json
"""
import json
import os
import statistics
import subprocess
import sys
import time

SIZES = (1000, 10000, 100000)


def run(command):
    """The seconds a command takes and its peak resident size in MiB."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"merge_native: {' '.join(command)} ended with {process.returncode}")
    return seconds, usage.ru_maxrss / 1024


median = statistics.median


def summary(samples):
    """The figures of bench_merge.exe's harness that a row shows."""
    quartiles = statistics.quantiles(samples, n=4, method="inclusive")
    return {"median_ms": median(samples), "spread": (quartiles[2] - quartiles[0]) / median(samples),
            "repetitions": len(samples)}


def make(report_path, fleets):
    """Copies of the report, each under a host name and a report time of its own."""
    with open(report_path, encoding="utf-8") as stored:
        report = json.load(stored)
    for size in SIZES:
        fleet = os.path.join(fleets, str(size))
        os.makedirs(fleet, exist_ok=True)
        for at in range(size):
            host = "bench-%05d" % at
            report["report"].update(host=host, generated="2026-01-01T00:00:00Z")
            with open(os.path.join(fleet, host + ".json"), "w", encoding="utf-8") as copy:
                copy.write(json.dumps(report, indent=2, ensure_ascii=False) + "\n")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) != 5:
        sys.exit("usage: " + __doc__.split("Usage: ")[1].strip())
    dumpconfig, floor, fleets, out = sys.argv[1:]
    figures = {}
    for size in SIZES:
        fleet = os.path.join(fleets, str(size))
        subjects = {"merge": [dumpconfig, "merge", fleet, "--format", "csv"]}
        for step in ("read", "open", "walk"):
            subjects["floor_" + step] = [floor, fleet, step]
        for command in subjects.values():  # warms the file cache
            run(command)
        reps = 11 if size <= 10000 else 3
        times = {name: [] for name in subjects}
        peak = 0.0
        # Round by round, so that a drift of the machine weighs on all alike.
        for _ in range(reps):
            for name, command in subjects.items():
                seconds, resident = run(command)
                times[name].append(seconds * 1000)
                if name == "merge":
                    peak = max(peak, resident)
        entry = {name: summary(samples) for name, samples in times.items()}
        figures[str(size)] = dict(entry.pop("merge"), peak_working_set_mb=peak, **entry,
                                  to_floor=median(times["merge"]) / median(times["floor_read"]))
    figures["ratio"] = figures["10000"]["median_ms"] / figures["1000"]["median_ms"]
    figures["ratio_100000"] = figures["100000"]["median_ms"] / figures["10000"]["median_ms"]
    with open(out, "w") as handle:
        json.dump({"merge": figures}, handle, indent=2)


if __name__ == "__main__":
    main()
