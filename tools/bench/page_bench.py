"""page_bench: the fleet page of 1,000, 10,000 and 100,000 machines in Debian's headless Chromium,
driven through its WebDriver as the fleet tests drive it. The machines are copies of one stored
report, each a host of its own with its own report time, memory and processor count; the native
dumpconfig merges them into the page of their settings. Measured in the page itself: the load
(DOMContentLoaded since the navigation began), a click on a column's heading until the next frame
is drawn (each column sorted for the first time, so its values are ranked too), and a filter typed
until the next frame. Writes the figures as one JSON document to OUT.

Usage: page_bench.py DUMPCONFIG REPORT.json FOLDER OUT.json"""

import json
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fleet"))
from browser import Browser  # noqa: E402

SIZES = (1000, 10000, 100000)
LOADS = {1000: 7, 10000: 5, 100000: 3}
# The columns a reader would sort by: names, times, numbers, versions.
SORTED = ("host", "generated", "memory.physical_mib", "processor.count", "system.os_version")
FILTERS = ("ws-1234", "65536", "zzz", "")

# Runs `action` on the page and answers how long it took until the frame after it was drawn.
TIMED = """
var done = arguments[arguments.length - 1], start = performance.now();
(%s)();
requestAnimationFrame(function () { setTimeout(function () { done(performance.now() - start); }, 0); });
"""


def make_fleet(report, folder):
    """The largest fleet, and the smaller ones as links to its first files."""
    with open(report, encoding="utf-8") as source:
        model = json.load(source)
    largest = os.path.join(folder, str(SIZES[-1]))
    os.makedirs(largest)
    machine = model
    for at in range(SIZES[-1]):
        machine["report"]["host"] = "ws-%d" % at
        seconds = 1798000000 + at * 37
        machine["report"]["generated_seconds"] = seconds
        # Days of a month gone by: a report dated after the merge is skipped as from the future.
        machine["report"]["generated"] = "2026-11-%02dT%02d:%02d:%02dZ" % (
            1 + seconds // 86400 % 28, seconds // 3600 % 24, seconds // 60 % 60, seconds % 60)
        machine["memory"]["physical_mib"] = float(4096 << (at % 5))
        machine["processor"]["count"] = 2 << (at % 4)
        with open(os.path.join(largest, "%06d.json" % at), "w", encoding="utf-8") as out:
            json.dump(machine, out)
    for size in SIZES[:-1]:
        smaller = os.path.join(folder, str(size))
        os.makedirs(smaller)
        for at in range(size):
            name = "%06d.json" % at
            os.link(os.path.join(largest, name), os.path.join(smaller, name))


def figures(samples):
    return {"median_ms": statistics.median(samples), "min_ms": min(samples), "max_ms": max(samples),
            "repetitions": len(samples)}


def measure(browser, page, loads):
    url = "file://" + page
    browser.open(url)  # once untimed: the browser's own first load of a page is slower
    load = []
    for _ in range(loads):
        browser.open("about:blank")
        browser.open(url)
        load.append(browser.run("var n = performance.getEntriesByType('navigation')[0];"
                                "return n.domContentLoadedEventEnd - n.startTime;"))
    headers = browser.run("return Array.from(document.querySelectorAll('#fleet th')).map(h => h.textContent)")
    sort = []
    for name in SORTED:
        button = "document.querySelectorAll('#fleet th button')[%d]" % headers.index(name)
        sort.append(browser.run_async(TIMED % ("function () { %s.click(); }" % button)))
    reverse = browser.run_async(TIMED % ("function () { %s.click(); }" % "document.querySelector('#fleet th button')"))
    typed = []
    for needle in FILTERS:
        typed.append(browser.run_async(TIMED % (
            "function () { var f = document.getElementById('filter'); f.value = %s;"
            " f.dispatchEvent(new Event('input')); }" % json.dumps(needle))))
    drawn = browser.run("return document.querySelectorAll('#fleet tbody tr:not(.spacer)').length")
    return {"load": figures(load), "sort": figures(sort), "sort_again_ms": reverse, "filter": figures(typed),
            "rows_drawn": drawn}


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: page_bench.py DUMPCONFIG REPORT.json FOLDER OUT.json")
    dumpconfig, report, folder, out = sys.argv[1:]
    shutil.rmtree(folder, ignore_errors=True)
    make_fleet(report, folder)
    results = {}
    browser = Browser()
    try:
        for size in SIZES:
            page = os.path.join(folder, "fleet-%d.html" % size)
            subprocess.run([dumpconfig, "merge", os.path.join(folder, str(size)), "--html", page], check=True,
                           stdout=subprocess.DEVNULL)
            results[str(size)] = measure(browser, page, LOADS[size])
            results[str(size)]["page_mb"] = os.path.getsize(page) / 1e6
            print("  %d machines: load %.0f ms, sort %.0f ms, filter %.0f ms" % (
                size, results[str(size)]["load"]["median_ms"], results[str(size)]["sort"]["median_ms"],
                results[str(size)]["filter"]["median_ms"]), file=sys.stderr)
    finally:
        browser.close()
        shutil.rmtree(folder, ignore_errors=True)
    with open(out, "w", encoding="utf-8") as written:
        json.dump(results, written, indent=2)


if __name__ == "__main__":
    main()
