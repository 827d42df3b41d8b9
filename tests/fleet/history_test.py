"""A report history on a share: simulated workstations report over several runs into
{host}/{generated}.json, with changes planted between the runs (the memory, so that a rule's
verdict changes; a display driver rolled back; a runtime DLL), then `dumpconfig diff` and
`merge --changes` read it in every form, and the page's changes view is driven in a browser.

Run by CTest with DUMPCONFIG (the program) and QOR_LOGS (where the page's screenshot goes)."""

import csv
import io
import json
import os
import re
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402
from fleet_test import LOGS, Axe, run  # noqa: E402

GIB = 1 << 30
BASE = {
    "cad-01": {"memory.physical_bytes": 64 * GIB},
    "cad-02": {"memory.physical_bytes": 32 * GIB},
    "office-03": {"memory.physical_bytes": 16 * GIB},
}
# What each run changes on top of the one before.
RUNS = [
    {},
    {"cad-01": {"memory.physical_bytes": 8 * GIB}},
    {"cad-02": {"dll": ["simvid.dll 9.0.1.0", "mfc42u.dll 6.5.0.0"]}},
]
RULES = {"Rules": [{"SettingName": "memory.physical_mib", "Operator": "GreaterEquals", "DataType": "Double",
                    "Operand": "16384", "MoreInfoUrl": "https://example.com/memory",
                    "RemediationStrings": [{"Language": "en_US", "Title": "Memory", "Description": "too little"}]}]}
RULE = "memory.physical_mib GreaterEquals 16384"
# The driver's and the DLL's settings that the third run changes on cad-02.
DRIVER_AND_DLL = {"display_driver.version", "runtime_dlls.dlls.mfc42u.dll.found", "file.mfc42u.dll.version"}


class History(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="history-")
        cls.share = os.path.join(cls.work, "share")
        os.makedirs(cls.share)
        settings = {host: dict(values) for host, values in BASE.items()}
        for number, changes in enumerate(RUNS):
            for host, values in changes.items():
                settings[host].update(values)
            # {generated} is to the second: each run starts in a second after the last one's.
            time.sleep(1.05 - time.time() % 1)
            for host, values in settings.items():
                script = os.path.join(cls.work, "%s-%d.txt" % (host, number))
                with open(script, "w", encoding="utf-8") as out:
                    out.write("host_name = %s\n" % host)
                    for name, value in values.items():
                        for one in value if isinstance(value, list) else [value]:
                            out.write("%s = %s\n" % (name, one))
                run("--json", "--output", os.path.join(cls.share, "{host}", "{date}", "{generated}.json"),
                    environment=dict(os.environ, QORSIM_WORKSTATION=script), check_exit=0)
        cls.rules = os.path.join(cls.work, "rules.json")
        with open(cls.rules, "w", encoding="utf-8") as out:
            json.dump(RULES, out)
        cls.reports = {host: sorted(os.path.join(folder, name) for folder, _, names in
                                    os.walk(os.path.join(cls.share, host)) for name in names)
                       for host in BASE}
        # Each report's time, run by run, as the report has it.
        cls.generated = {}
        for host, reports in cls.reports.items():
            for path in reports:
                with open(path, encoding="utf-8") as report:
                    cls.generated.setdefault(host, []).append(json.load(report)["report"]["generated"])
        # A moment after the first run and before the second.
        cls.since = max(times[0] for times in cls.generated.values())
        # In cad-01's history: a torn report, one of another schema and one from a wrong clock, each
        # named later than the real ones and each holding other figures.
        with open(cls.reports["cad-01"][-1], encoding="utf-8") as newest:
            text = newest.read()
        folder = os.path.dirname(cls.reports["cad-01"][-1])
        with open(os.path.join(folder, "zz-torn.json"), "w", encoding="utf-8") as out:
            out.write(text[: len(text) // 2])
        for name, key, value in (("zz-foreign.json", "schema", 999), ("zz-future.json", "generated",
                                                                         "9999-12-31T23:59:59Z")):
            document = json.loads(text)
            document["report"][key] = value
            document["memory"]["physical_mib"] = 1.0
            with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
                json.dump(document, out)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def diff(self, old, new, *arguments, check_exit=None):
        return run("diff", old, new, *arguments, check_exit=check_exit)

    def test_every_run_is_kept_in_folders_the_placeholders_made(self):
        for host, reports in self.reports.items():
            with self.subTest(host=host):
                self.assertEqual(len(reports), len(RUNS))
                self.assertEqual([os.path.relpath(path, self.share) for path in reports],
                                 [os.path.join(host, moment[:10], moment.replace("-", "").replace(":", "") + ".json")
                                  for moment in self.generated[host]])

    def test_diff_names_each_change_in_every_form_and_exits_as_diff_does(self):
        first, second, third = self.reports["cad-01"]
        code, out, err = self.diff(first, second, check_exit=1)
        self.assertEqual(err, "")
        self.assertRegex(out, r"memory\.physical_mib +changed +65536\.000 MiB +8192\.000 MiB")
        self.assertRegex(out, r"memory\.found_bytes +changed +65536\.000 MiB +8192\.000 MiB")
        _, out, _ = self.diff(first, second, "--format", "json", check_exit=1)
        document = json.loads(out)
        self.assertEqual((document["old"]["path"], document["new"]["host"]), (first, "cad-01"))
        changes = {change["setting"]: change for change in document["changes"]}
        self.assertEqual(changes["memory.physical_mib"],
                         {"setting": "memory.physical_mib", "change": "changed", "before": 65536.0, "after": 8192.0})
        _, out, _ = self.diff(first, second, "--format", "csv", "--requirements", self.rules, check_exit=1)
        rows = list(csv.DictReader(io.StringIO(out, newline="")))
        self.assertEqual({row["setting"]: (row["before"], row["after"], row["change"]) for row in rows}[RULE],
                         ("pass", "FAIL", "verdict"))
        self.assertIn({"setting": "memory.physical_mib", "before": "65536.000", "after": "8192.000", "change": "changed"},
                      rows)
        # Figures that move on their own: within the tolerance they have not changed.
        self.assertIn("No setting and no verdict changed", self.diff(first, second, "--tolerance", "90%",
                                                                     check_exit=0)[1])
        self.diff(first, second, "--tolerance", "memory.physical_mib=90%", check_exit=1)
        self.diff(second, third, check_exit=0)
        # Two folders: the newest real report of each. cad-01's newest is the third run's, whatever
        # its history holds beside it (each file passed over is named).
        code, out, err = self.diff(self.reports["cad-02"][0], os.path.join(self.share, "cad-02"), "--format", "csv")
        self.assertEqual(code, 1)
        self.assertTrue(DRIVER_AND_DLL <= {row["setting"] for row in csv.DictReader(io.StringIO(out, newline=""))})
        code, out, err = self.diff(third, os.path.join(self.share, "cad-01"))
        self.assertEqual(code, 0, err)
        self.assertEqual(sorted(line.split('"')[1].rsplit(os.sep, 1)[1] + " " + line.split(": ")[2]
                                for line in err.splitlines()),
                         ["zz-foreign.json another schema", "zz-future.json dated in the future", "zz-torn.json torn"])

    def test_diff_of_what_cannot_be_compared_is_exit_two(self):
        first = self.reports["cad-01"][0]
        torn = os.path.join(os.path.dirname(self.reports["cad-01"][-1]), "zz-torn.json")
        for old, new, told in ((first, torn, "holds no report that could be read"),
                               (first, os.path.join(self.work, "nowhere.json"), "holds no report that could be read"),
                               (first, self.share, "holds the reports of 3 machines")):
            with self.subTest(new=new):
                code, out, err = self.diff(old, new)
                self.assertEqual((code, out), (2, ""))
                self.assertIn(told, err.splitlines()[-1])

    def merged_changes(self, *arguments, check_exit=0):
        _, out, _ = run("merge", self.share, "--changes", "--format", "csv", *arguments, check_exit=check_exit)
        rows = list(csv.DictReader(io.StringIO(out, newline="")))
        return {(row["host"], row["setting"]): row for row in rows}

    def test_merge_lists_what_changed_between_each_hosts_two_newest_reports(self):
        code, out, err = run("merge", self.share, "--changes", check_exit=0)
        self.assertIn("3 machines; 3 skipped (1 torn, 1 another schema, 1 dated in the future); "
                      "6 older reports of a host passed over", out)
        self.assertIn("Changes: 1 of 3 machines changed", out)
        self.assertRegex(out, r"cad-02 +display_driver\.version +changed +10\.0\.19041\.1 +9\.0\.1\.0 +" +
                         self.generated["cad-02"][2])
        self.assertEqual(len([line for line in err.splitlines() if "dated in the future" in line]), 1)
        changes = self.merged_changes()
        self.assertEqual({host for host, _ in changes}, {"cad-02"})
        self.assertTrue(DRIVER_AND_DLL <= {setting for _, setting in changes})
        self.assertEqual(changes["cad-02", "runtime_dlls.dlls.mfc42u.dll.found"],
                         {"host": "cad-02", "setting": "runtime_dlls.dlls.mfc42u.dll.found", "before": "6.6.8064.0",
                          "after": "6.5.0.0", "when": self.generated["cad-02"][2], "change": "changed"})
        # Since the first run: cad-01's memory and the rule's verdict too.
        since = self.merged_changes("--since", self.since, "--requirements", self.rules, check_exit=1)
        self.assertEqual({host for host, _ in since}, {"cad-01", "cad-02"})
        self.assertEqual((since["cad-01", RULE]["before"], since["cad-01", RULE]["after"]), ("pass", "FAIL"))
        self.assertEqual((since["cad-01", "memory.physical_mib"]["before"],
                          since["cad-01", "memory.physical_mib"]["after"]), ("65536.000", "8192.000"))
        _, out, _ = run("merge", self.share, "--since", self.since, "--format", "json", check_exit=0)
        merged = json.loads(out)
        self.assertEqual(merged["summary"]["machines_changed"], 2)
        self.assertIn({"host": "cad-01", "when": self.generated["cad-01"][2], "setting": "memory.physical_mib", "change": "changed",
                       "before": 65536.0, "after": 8192.0}, merged["changes"])
        self.assertEqual(sorted(report["report"]["host"] for report in merged["machines"]), sorted(BASE))

    def test_page_shows_the_changes_sorted_and_filtered_in_a_browser(self):
        page = os.path.join(self.work, "history.html")
        run("merge", self.share, "--since", self.since, "--requirements", self.rules, "--html", page, check_exit=1)
        expected = self.merged_changes("--since", self.since, "--requirements", self.rules, check_exit=1)
        browser = Browser()
        try:
            url = "file://" + page
            browser.open(url)
            self.assertEqual(browser.console(), [])
            self.assertEqual(browser.requests(url), [url])
            rows = "return Array.from(document.querySelectorAll('#%s tbody tr:not(.spacer)'))" \
                   ".map(r => Array.from(r.cells).map(c => c.textContent))"
            self.assertEqual(sorted((row[0], row[1]) for row in browser.run(rows % "changes")), sorted(expected))
            self.assertIn(["cad-01", RULE, "verdict", "pass", "FAIL", self.generated["cad-01"][2]],
                          browser.run(rows % "changes"))
            # The machines that changed are marked, and the machines' table counts their changes.
            headers = browser.run("return Array.from(document.querySelectorAll('#fleet th')).map(h => h.textContent)")
            self.assertEqual(headers[-1], "changes")
            counts = {row[0]: row[-1] for row in browser.run(rows % "fleet")}
            self.assertEqual(counts, {host: str(sum(1 for changed, _ in expected if changed == host)) for host in BASE})
            self.assertEqual(browser.run("return Array.from(document.querySelectorAll('#fleet td.changed'))"
                                         ".map(c => c.parentNode.cells[0].textContent).sort()"), ["cad-01", "cad-02"])
            # Each column of the changes sorts both ways, those without a value last either way.
            change_headers = browser.run("return Array.from(document.querySelectorAll('#changes th'))"
                                         ".map(h => h.textContent)")
            self.assertEqual(change_headers, ["host", "setting", "change", "before", "after", "when"])
            for at in range(len(change_headers)):
                button = browser.find("#changes th:nth-child(%d) button" % (at + 1))
                for direction in ("ascending", "descending"):
                    with self.subTest(column=change_headers[at], direction=direction):
                        browser.click(button)
                        texts = [row[at] for row in browser.run(rows % "changes")]
                        known = [text for text in texts if text != ""]
                        self.assertEqual(texts[len(known):], [""] * (len(texts) - len(known)))
                        self.assertEqual([text.lower() for text in known],
                                         sorted((text.lower() for text in known), key=NaturalKey,
                                                reverse=direction == "descending"))
                        self.assertEqual(browser.run("return Array.from(document.querySelectorAll('#changes th'))"
                                                     ".map(h => h.getAttribute('aria-sort'))"),
                                         [direction if i == at else None for i in range(len(change_headers))])
            self.assertEqual(Axe(browser), [])
            os.makedirs(LOGS, exist_ok=True)
            browser.screenshot(os.path.join(LOGS, "history-page.png"))
            browser.type(browser.find("#changes-filter"), "mfc42u")
            found = browser.run(rows % "changes")
            self.assertEqual({row[0] for row in found}, {"cad-02"})
            self.assertEqual(len(found), len([setting for _, setting in expected if "mfc42u" in setting]))
            self.assertTrue(all("mfc42u" in row[1] for row in found))
            self.assertEqual(browser.run("return document.getElementById('changes-shown').textContent"),
                             "%d of %d changes shown" % (len(found), len(expected)))
            # The machines' table keeps its own filter.
            self.assertEqual(len(browser.run(rows % "fleet")), 3)
            browser.type(browser.find("#filter"), "cad-01")
            self.assertEqual([row[0] for row in browser.run(rows % "fleet")], ["cad-01"])
            self.assertEqual(len(browser.run(rows % "changes")), len(found))
            self.assertEqual(Axe(browser), [])
        finally:
            browser.close()


def NaturalKey(text):
    """Text as the page sorts it: runs of digits by their value."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part) for part in re.split(r"(\d+)", text) if part]

if __name__ == "__main__":
    unittest.main()
