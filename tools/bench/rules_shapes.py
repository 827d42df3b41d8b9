#!/usr/bin/env python3
"""The rules reader on the worst shapes a file under the size limit can take.

Each shape is a 100 KB rules file (deep, wide, long strings, many numbers, many small objects,
nested past the limit); each is read by `dumpconfig --requirements` several times, and the row
gives the best wall time and the peak memory of the process. Reading must stay linear in the
file's size whatever its shape: a few MB and well under a second.

Usage: rules_shapes.py DUMPCONFIG [JSON_OUT]
"""
import json
import os
import subprocess
import sys
import tempfile
import time

LIMIT = 100 * 1024 - 64  # under the rules file's size limit
RULE = ('{"SettingName": "processor.count", "Operator": "IsEquals", "DataType": "Int64", '
        '"Operand": 1, "MoreInfoUrl": "https://example.com/", "RemediationStrings": '
        '[{"Language": "en_US", "Title": "t", "Description": "d"}]')


def fill(head, item, tail):
    """head, then items up to the limit, then tail."""
    count = (LIMIT - len(head) - len(tail)) // len(item)
    return head + item * count + tail


def shapes():
    return {
        "deep (60 levels, repeated)": fill('{"Rules": [' + RULE + ', "x": [0', "," + "[" * 58 + "]" * 58, "]}]}"),
        "nested past the limit": "[" * LIMIT,
        "wide (one object)": wide(),
        "long string": '{"Rules": [' + RULE + ', "x": "' + "a" * (LIMIT - 400) + '"}]}',
        "many numbers": fill('{"Rules": [' + RULE + ', "x": [0', ",12345", "]}]}"),
        "many small objects": fill('{"Rules": [' + RULE + ', "x": [{}', ',{"a":[1]}', "]}]}"),
    }


def wide():
    text = '{"Rules": [' + RULE
    index = 0
    while len(text) < LIMIT - 40:
        text += ', "k%d": 1' % index
        index += 1
    return text + "}]}"


def measure(dumpconfig, path, rounds=5):
    best = None
    peak = 0
    for _ in range(rounds):
        start = time.perf_counter()
        # GNU time reports the program's own peak; a child of this interpreter would count the
        # interpreter's, which Linux carries over the exec.
        report = subprocess.run(["/usr/bin/time", "-f", "%M", dumpconfig, "--requirements", path],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, int(report.strip().splitlines()[-1]))  # KiB
    return best, peak


def main():
    dumpconfig = sys.argv[1]
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for name, text in shapes().items():
            path = os.path.join(folder, "rules.json")
            with open(path, "w") as out:
                out.write(text)
            seconds, kib = measure(dumpconfig, path)
            rows.append({"shape": name, "bytes": len(text), "seconds": seconds, "peak_kib": kib})
    print("rules files of 100 KB, read by dumpconfig --requirements (natively, best of 5)")
    print("  %-24s %8s %10s %10s" % ("shape", "bytes", "time", "peak"))
    for row in rows:
        print("  %-24s %8d %8.1f ms %7.1f MiB" % (row["shape"], row["bytes"], row["seconds"] * 1000,
                                                  row["peak_kib"] / 1024))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as out:
            json.dump(rows, out, indent=2)


if __name__ == "__main__":
    main()
