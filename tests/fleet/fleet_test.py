"""dumpconfig across a fleet of simulated workstations: each machine writes its report into one
folder, the folder is merged into every format, and each format is read back by the real thing:
Python's CSV reader, promtool, a headless Chromium.

Run by CTest with DUMPCONFIG (the program) and QOR_LOGS (where the page's screenshot goes)."""

import base64
import copy
import csv
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

DUMPCONFIG = os.environ.get("DUMPCONFIG", "dumpconfig")
LOGS = os.environ.get("QOR_LOGS", tempfile.gettempdir())
GIB = 1 << 30
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js")

# The workstations: settings of platform/sim/workstation_script.cpp, one machine each.
WORKSTATIONS = {
    "cad-01": {"memory.physical_bytes": 64 * GIB, "processor.count": 16, "processor.mhz": 3600},
    "cad-02": {"memory.physical_bytes": 32 * GIB, "processor.count": 8, "opengl.version": "4.5"},
    "office-03": {"memory.physical_bytes": 4 * GIB, "processor.count": 4, "opengl.library": "none"},
    "old-04": {"memory.physical_bytes": 2 * GIB, "processor.count": 2, "os.build": 7601, "opengl.version": "2.1"},
    # A processor name of the characters each format must escape.
    "lab-05": {"memory.physical_bytes": 12 * GIB, "processor.count": 12,
               "processor.name": '=1+1 "Quoted", \\ CPU'},
}
# A machine named beyond Latin-1, as dumpconfig on Windows names it (the Wine suite has one):
# a copy of cad-02's report under that name.
NON_LATIN = "\u0441\u0442\u0430\u043d\u0446\u0438\u044f-06 \u5de5\u4f5c"

# The CSV's columns as the report declares them, one quoted name a line.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "dumpconfig", "facts",
                       "csv_columns.inc"), encoding="utf-8") as declared:
    CSV_COLUMNS = re.findall(r'^"([^"]+)",$', declared.read(), re.M)

RULES = {"Rules": [
    {"SettingName": setting, "Operator": "GreaterEquals", "DataType": data_type, "Operand": operand,
     "MoreInfoUrl": "https://example.com/requirements",
     "RemediationStrings": [{"Language": "en_US", "Title": setting + ": {ActualValue} is too little",
                             "Description": "{ActualValue} is too little"}]}
    for setting, data_type, operand in [("memory.physical_mib", "Double", "16384"),
                                        ("processor.count", "Int64", "8"),
                                        ("opengl.found", "Version", "4.5")]]}


def run(*arguments, environment=None, check_exit=None):
    done = subprocess.run([DUMPCONFIG, *arguments], capture_output=True, env=environment, timeout=120)
    result = done.returncode, done.stdout.decode(), done.stderr.decode()
    if check_exit is not None and done.returncode != check_exit:
        raise AssertionError("dumpconfig %s: exit %d, expected %d\n%s" % (" ".join(arguments), done.returncode,
                                                                         check_exit, result[2]))
    return result


class Fleet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="fleet-")
        cls.share = os.path.join(cls.work, "share")
        os.makedirs(os.path.join(cls.share, "site-b"))
        cls.flat = {}
        for host, settings in WORKSTATIONS.items():
            script = os.path.join(cls.work, host + ".txt")
            with open(script, "w", encoding="utf-8") as out:
                out.write("host_name = %s\n" % host)
                out.writelines("%s = %s\n" % item for item in settings.items())
            environment = dict(os.environ, QORSIM_WORKSTATION=script)
            folder = cls.share if host != "old-04" else os.path.join(cls.share, "site-b")
            run("--json", "--output", os.path.join(folder, "{host}.json"), environment=environment, check_exit=0)
            cls.flat[host] = json.loads(run("--format", "flat", environment=environment, check_exit=0)[1])
        cls.rules = os.path.join(cls.work, "rules.json")
        with open(cls.rules, "w", encoding="utf-8") as out:
            json.dump(RULES, out)

        def stored(host):
            with open(os.path.join(cls.share, host + ".json"), encoding="utf-8") as report:
                return json.load(report)

        def store(name, document):
            with open(os.path.join(cls.share, name), "w", encoding="utf-8") as out:
                json.dump(document, out, ensure_ascii=False)

        renamed = stored("cad-02")
        renamed["report"]["host"] = renamed["system"]["host_name"] = NON_LATIN
        store("non-latin.json", renamed)
        cls.flat[NON_LATIN] = dict(cls.flat["cad-02"], **{"system.host_name": NON_LATIN})
        # An older report of a host, whose name sorts after the newer one's: it is passed over.
        older = stored("cad-01")
        older["report"]["generated"] = "2020-01-01T00:00:00Z"
        older["memory"]["physical_mib"] = 1024.0
        store("zz-cad-01-last-year.json", older)
        other = stored("lab-05")
        other["report"]["schema"] = 999
        other["report"]["host"] = "future-07"
        store("future.json", other)
        with open(os.path.join(cls.share, "cad-02.json"), encoding="utf-8") as whole:
            text = whole.read()
        with open(os.path.join(cls.share, "torn.json"), "w", encoding="utf-8") as out:
            out.write(text[: len(text) // 2])
        with open(os.path.join(cls.share, "notes.json"), "w", encoding="utf-8") as out:
            out.write("the share of site A\n")
        cls.hosts = sorted([*WORKSTATIONS, NON_LATIN])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def merge(self, *arguments, check_exit=0):
        return run("merge", self.share, *arguments, check_exit=check_exit)

    def test_text_table_names_every_machine_and_every_skipped_file(self):
        _, out, err = self.merge()
        self.assertIn("6 machines; 3 skipped (1 torn, 1 not JSON, 1 another schema); "
                      "1 older report of a host passed over", out)
        for host in self.hosts:
            self.assertIn(host, out)
        skipped = sorted("%s %s" % (os.path.basename(path), reason)
                         for path, reason in re.findall(r'^dumpconfig: skipped "(.*)": ([^:]*): ', err, re.M))
        self.assertEqual(len(err.splitlines()), 3)
        self.assertEqual(skipped, ["future.json another schema", "notes.json not JSON", "torn.json torn"])

    def test_csv_reads_back_as_the_reports_settings(self):
        _, out, _ = self.merge("--format", "csv")
        self.assertTrue(out.endswith("\r\n"))
        rows = list(csv.reader(io.StringIO(out, newline="")))
        header, rows = rows[0], rows[1:]
        # Spreadsheets and appended files (--no-header) find a setting by its place: the columns
        # are the declared ones, in their declared order (the unit tests pin it).
        self.assertEqual(header, ["host", "generated"] + CSV_COLUMNS)
        self.assertEqual(sorted(row[0] for row in rows), self.hosts)
        for row in rows:
            cells = dict(zip(header, row))
            flat = self.flat[cells["host"]]
            for name, cell in cells.items():
                if name in ("host", "generated"):
                    continue
                with self.subTest(host=cells["host"], setting=name):
                    self.assertEqual(Typed(cell, flat.get(name)), flat.get(name))
        # The newer report of cad-01 won; the older one's memory is nowhere.
        self.assertNotIn("1024.000", out)
        _, appended, _ = self.merge("--format", "csv", "--no-header")
        self.assertEqual(appended, out.split("\r\n", 1)[1])

    def test_json_holds_a_summary_and_every_report(self):
        _, out, _ = self.merge("--format", "json")
        merged = json.loads(out)
        # It says what it is, as a machine's report does, and is no report a merge takes.
        self.assertEqual((merged["report"]["schema"], merged["report"]["kind"]), (1, "fleet"))
        self.assertRegex(merged["report"]["generated"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
        summary = merged["summary"]
        self.assertEqual(summary["machines"], 6)
        self.assertEqual(summary["superseded"], 1)
        self.assertEqual(sorted(file["reason"] for file in summary["skipped"]), ["another schema", "not JSON", "torn"])
        self.assertEqual(sorted(report["report"]["host"] for report in merged["machines"]), self.hosts)
        cad = next(report for report in merged["machines"] if report["report"]["host"] == "cad-01")
        self.assertEqual(cad["memory"]["physical_mib"], 65536.0)

    def test_requirements_judge_every_machine_from_its_stored_facts(self):
        _, out, err = self.merge("--requirements", self.rules, check_exit=1)
        self.assertIn("3 of 6 fail memory.physical_mib GreaterEquals 16384", out)
        self.assertIn("2 of 6 fail processor.count GreaterEquals 8", out)
        self.assertIn("2 of 6 fail opengl.found GreaterEquals 4.5 (1 not reported: the machine could not report it)", out)
        self.assertEqual(err.splitlines()[3:], [
            "dumpconfig: requirement memory.physical_mib GreaterEquals 16384 failed on 3 of 6 machines",
            "dumpconfig: requirement processor.count GreaterEquals 8 failed on 2 of 6 machines",
            "dumpconfig: requirement opengl.found GreaterEquals 4.5 failed on 2 of 6 machines"
            " (1 not reported: the machine could not report it)"])
        _, out, _ = self.merge("--requirements", self.rules, "--format", "json", check_exit=1)
        summary = json.loads(out)["summary"]["requirements"]
        self.assertEqual(summary["machines_failing"], 3)
        self.assertEqual([(rule["failed"], rule["not_reported"]) for rule in summary["rules"]], [(3, 0), (2, 0), (2, 1)])
        _, out, _ = self.merge("--requirements", self.rules, "--format", "csv", check_exit=1)
        rows = {row["host"]: row for row in csv.DictReader(io.StringIO(out, newline=""))}
        self.assertEqual(rows["office-03"]["opengl.found GreaterEquals 4.5"], "not reported")
        self.assertEqual(rows["cad-01"]["processor.count GreaterEquals 8"], "pass")

    def test_a_rule_not_reported_says_why(self):
        rules = os.path.join(self.work, "file-rules.json")
        with open(rules, "w", encoding="utf-8") as out:
            json.dump({"Rules": [dict(RULES["Rules"][0], SettingName="file.kernel32.dll.version", DataType="Version",
                                      Operand="7.0")]}, out)
        why = ("the stored report holds no finding for kernel32.dll"
               " (make it with --probe kernel32.dll or with --requirements)")
        _, out, _ = run("merge", os.path.join(self.share, "cad-01.json"), "--requirements", rules, check_exit=1)
        self.assertIn("1 of 1 fail file.kernel32.dll.version GreaterEquals 7.0 (1 not reported: %s)" % why, out)
        _, out, _ = run("merge", os.path.join(self.share, "cad-01.json"), "--requirements", rules, "--format", "json",
                        check_exit=1)
        rule, = json.loads(out)["machines"][0]["requirements"]["rules"]
        self.assertEqual((rule["verdict"], rule["reason"]), ("not reported", why))
        self.assertEqual(rule["description"], "not reported: %s is too little" % why)

    def test_spreadsheets_keep_versions_and_host_names(self):
        # A machine beyond Latin-1 with OpenGL 4.10, which as a number would be 4.1, below 4.5.
        folder = os.path.join(self.work, "spreadsheet")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(self.share, "non-latin.json"), encoding="utf-8") as stored:
            report = json.load(stored)
        report["opengl"]["found"] = "4.10"
        with open(os.path.join(folder, "non-latin.json"), "w", encoding="utf-8") as out:
            json.dump(report, out, ensure_ascii=False)
        workbook = os.path.join(folder, "fleet.xlsx")
        run("merge", folder, "--format", "xlsx", "--output", workbook, check_exit=0)
        # LibreOffice opens the workbook as it is and writes its cells back out as UTF-8 CSV.
        profile = "file://" + os.path.join(self.work, "libreoffice-profile")
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", os.path.join(folder, "calc"), workbook],
                       check=True, capture_output=True, timeout=120)
        with open(os.path.join(folder, "calc", "fleet.csv"), encoding="utf-8", newline="") as opened:
            calc, = csv.DictReader(opened)
        # csvkit reads the workbook's cells by their types.
        read = subprocess.run(["in2csv", workbook], check=True, capture_output=True, timeout=120)
        csvkit, = csv.DictReader(io.StringIO(read.stdout.decode(), newline=""))
        for name, row in (("LibreOffice", calc), ("csvkit", csvkit)):
            with self.subTest(name):
                self.assertEqual((row["host"], row["opengl.found"]), (NON_LATIN, "4.10"))
                self.assertEqual(float(row["memory.physical_mib"]), 32768.0)

    def test_no_readable_report_is_exit_two(self):
        empty = os.path.join(self.work, "empty")
        os.makedirs(empty, exist_ok=True)
        for paths in ([empty], [os.path.join(self.share, "torn.json")], [os.path.join(self.work, "nowhere")]):
            with self.subTest(paths=paths):
                code, out, err = run("merge", *paths)
                self.assertEqual(code, 2)
                self.assertEqual(out, "")
                self.assertIn("no report could be read", err.splitlines()[-1])

    def test_prometheus_passes_promtool_and_carries_the_facts(self):
        script = os.path.join(self.work, "lab-05.txt")
        environment = dict(os.environ, QORSIM_WORKSTATION=script)
        for arguments in (["--format", "prometheus"], ["--format", "prometheus", "--requirements", self.rules]):
            with self.subTest(arguments=arguments):
                code, out, _ = run(*arguments, environment=environment)
                self.assertIn(code, (0, 1))
                check = subprocess.run(["promtool", "check", "metrics"], input=out.encode(), capture_output=True)
                self.assertEqual((check.returncode, check.stdout + check.stderr), (0, b""))
                samples = Samples(out)
                self.assertEqual(samples["dumpconfig_memory_physical_bytes"], [({}, 12 * GIB)])
                (labels, value), = samples["dumpconfig_info"]
                self.assertEqual(labels["host"], "lab-05")
                self.assertTrue(labels["processor_description"].startswith('=1+1 "Quoted", \\ CPU'))
        passed = {labels["setting"]: value for labels, value in samples["dumpconfig_requirement_passed"]}
        self.assertEqual(passed, {"memory.physical_mib": 0, "processor.count": 1, "opengl.found": 1})

    def test_prometheus_figures_are_exact_plain_and_named_once(self):
        script = os.path.join(self.work, "odd.txt")
        with open(script, "w", encoding="utf-8") as out:
            out.write("host_name = odd-08\nmemory.physical_bytes = 25270333473\ndisplay.refresh_rate = 1\n")
        code, out, _ = run("--format", "prometheus", environment=dict(os.environ, QORSIM_WORKSTATION=script))
        self.assertEqual(code, 0)
        lint = subprocess.run(["promtool", "check", "metrics"], input=out.encode(), capture_output=True)
        self.assertEqual((lint.returncode, lint.stdout + lint.stderr), (0, b""))
        samples = Samples(out)
        # Bytes and hertz are whole numbers, written as integers, not from the rounded MiB text.
        self.assertIn("\ndumpconfig_memory_physical_bytes 25270333473\n", out)
        self.assertRegex(out, r"\ndumpconfig_processor_clock_hertz [0-9]+\n")
        # A refresh rate of 1 (the hardware's default) and a colour table of -1 are no figures.
        self.assertNotIn("dumpconfig_display_refresh_rate_hertz", samples)
        self.assertNotIn("dumpconfig_display_colour_table_entries", samples)
        self.assertIn("dumpconfig_runtime_dlls_status", samples)
        self.assertFalse([name for name in samples if "dlls_dlls" in name])
        helps = re.findall(r"^# HELP \S+ (.*)$", out, re.M)
        self.assertFalse([help for help in helps if "QOR" in help or ";" in help])
        (labels, _), = samples["dumpconfig_info"]
        self.assertEqual([value for value in labels.values() if value == "odd-08"], ["odd-08"])

    def test_page_sorts_filters_explains_and_passes_the_accessibility_check(self):
        page = os.path.join(self.work, "fleet.html")
        self.merge("--requirements", self.rules, "--html", page, check_exit=1)
        browser = Browser()
        try:
            url = "file://" + page
            browser.open(url)
            self.assertEqual(browser.console(), [])
            self.assertEqual(browser.requests(url), [url])  # the page fetched nothing
            headers = browser.run("return Array.from(document.querySelectorAll('#fleet th')).map(h => h.textContent)")
            self.assertEqual(headers[:4], ["host", "verdict", "rules failed", "generated"])
            self.assertEqual(sorted(Column(browser, 0)), self.hosts)
            self.assertEqual(Column(browser, 0, "td:first-child bdi"), Column(browser, 0))
            # Each kind sorts both ways, and a machine without the value comes last either way.
            memory = headers.index("memory.physical_mib GreaterEquals 16384")
            opengl = headers.index("opengl.found GreaterEquals 4.5")
            for at, key in ((memory, float), (opengl, lambda text: [int(p) for p in text.split(".")]),
                            (0, None)):
                button = browser.find("#fleet th:nth-child(%d) button" % (at + 1))
                for direction in ("ascending", "descending"):
                    with self.subTest(column=headers[at], direction=direction):
                        browser.click(button)
                        texts = Column(browser, at)
                        known = [text for text in texts if text != "not reported"]
                        self.assertEqual(texts[len(known):], ["not reported"] * (len(texts) - len(known)))
                        if key is not None:
                            self.assertEqual(known, sorted(known, key=key, reverse=direction == "descending"))
                        else:
                            self.assertEqual(known, sorted(known, reverse=direction == "descending"))
                        self.assertEqual(browser.run("return Array.from(document.querySelectorAll('#fleet th'))"
                                                     ".map(h => h.getAttribute('aria-sort'))"),
                                         [direction if i == at else None for i in range(len(headers))])
            # The keyboard sorts too: Enter on a heading.
            browser.type(browser.find("#fleet th:nth-child(3) button"), "\ue007")
            self.assertEqual(Column(browser, 2), sorted(Column(browser, 2), key=int))
            # Pass and fail read as a symbol beside the colour.
            marks = browser.run("return ['pass', 'fail', 'missing'].map(m => Array.from("
                                "document.querySelectorAll('#fleet td.' + m)).map(td => "
                                "getComputedStyle(td, '::before').content))")
            self.assertEqual([len(found) for found in marks], [14, 9, 1])
            self.assertTrue(all(content.startswith('"\u2713') for content in marks[0]), marks[0])
            self.assertTrue(all(content.startswith('"\u2717') for content in marks[1]), marks[1])
            self.assertEqual(browser.run("return Array.from(document.querySelectorAll('#chart .rule .count'))"
                                         ".map(c => c.textContent)"), ["3 of 6 pass", "4 of 6 pass", "4 of 6 pass"])
            self.assertEqual(browser.run("return Array.from(document.querySelectorAll('#skipped-view tbody tr'))"
                                         ".map(r => r.cells[1].textContent).sort()"),
                             ["another schema", "not JSON", "torn"])
            # "fail" finds the failing machines, and each tells why: its failed rules' remediation
            # titles, linked to their pages.
            search = browser.find("#filter")
            browser.type(search, "fail")
            self.assertEqual(sorted(Column(browser, 0)), ["lab-05", "office-03", "old-04"])
            browser.click(browser.find("#fleet button.why"))
            self.assertEqual(browser.run("return document.activeElement.textContent"), "Why lab-05 fails")
            self.assertEqual(browser.run("return Array.from(document.querySelectorAll('#reasons li a'))"
                                         ".map(a => [a.textContent, a.href, a.lang])"),
                             [["memory.physical_mib: 12288.000 is too little", "https://example.com/requirements",
                               "en-US"]])
            browser.clear(search)
            self.assertEqual(len(Column(browser, 0)), 6)
            violations = Axe(browser)
            self.assertEqual(violations, [])
            os.makedirs(LOGS, exist_ok=True)
            browser.screenshot(os.path.join(LOGS, "fleet-page.png"))
            # A 1400 px window and a phone: the page never scrolls sideways, the table does, its
            # host column staying in sight, and the chart fits.
            for width, height in ((1400, 900), (390, 844)):
                with self.subTest(width=width):
                    browser.resize(width, height)
                    fits = browser.run(
                        "var s = document.querySelector('.scroll'); s.scrollLeft = s.scrollWidth;"
                        "var host = document.querySelector('#fleet tbody tr:not(.spacer) td');"
                        "return [document.documentElement.scrollWidth <= innerWidth,"
                        " document.getElementById('chart').getBoundingClientRect().right <= innerWidth,"
                        " Math.abs(host.getBoundingClientRect().left - s.getBoundingClientRect().left) < 2];")
                    self.assertEqual(fits, [True, True, True])
            browser.screenshot(os.path.join(LOGS, "fleet-page-phone.png"))
            self.assertEqual(Axe(browser), [])
        finally:
            browser.close()

    def test_page_draws_only_what_is_seen_and_runs_no_script_of_a_report(self):
        folder = os.path.join(self.work, "many")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(self.share, "cad-01.json"), encoding="utf-8") as report:
            model = json.load(report)
        environment = dict(os.environ, QORSIM_WORKSTATION=os.path.join(self.work, "cad-01.txt"))
        skipped = json.loads(run("--json", "--skip", "network,display_driver", environment=environment,
                                 check_exit=0)[1])
        hostile = '</script><script>window.injected = 1</script><img src=x onerror="window.injected = 2">&amp;'
        spoofed = "ws-\u202eexe.1"
        count = 600
        machines = [("ws-%d" % i, model) for i in range(1, count + 1)]
        machines += [("ws-skip", skipped), (hostile, model), (spoofed, model)]
        for i, (host, document) in enumerate(machines):
            document["report"]["host"] = document["system"]["host_name"] = host
            with open(os.path.join(folder, "%05d.json" % i), "w", encoding="utf-8") as out:
                json.dump(document, out, ensure_ascii=False)
        page = os.path.join(self.work, "many.html")
        run("merge", folder, "--html", page, check_exit=0)
        with open(page, encoding="utf-8") as written:
            html = written.read()
        # The policy names the page's one script by its digest and allows no other.
        policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', html).group(1)
        directives = dict(d.strip().split(" ", 1) for d in policy.split(";"))
        script = html.rsplit("<script>", 1)[1].split("</script>", 1)[0]
        self.assertEqual(directives["script-src"], "'sha256-%s'" % base64.b64encode(
            hashlib.sha256(script.encode()).digest()).decode())
        self.assertEqual(directives["default-src"], "'none'")
        # The same page as if its escaping had slipped: the report's markup reaches the document.
        unescaped = os.path.join(self.work, "unescaped.html")
        with open(unescaped, "w", encoding="utf-8") as out:
            out.write(html.replace("\\u003c", "<").replace("\\u003e", ">").replace("\\u0026", "&")
                      .replace('\\"', '"'))
        browser = Browser()
        try:
            browser.open("file://" + unescaped)
            self.assertEqual(browser.run("return [document.querySelectorAll('img[src=x]').length > 0, "
                                         "window.injected]"), [True, None])
            self.assertTrue(any("Content Security Policy" in entry["message"] for entry in browser.console()))
            browser.open("file://" + page)
            self.assertEqual(browser.console(), [])
            drawn = "return document.querySelectorAll('#fleet tbody tr:not(.spacer)').length"
            self.assertLess(browser.run(drawn), 200)
            self.assertEqual(browser.run("return document.getElementById('fleet').getAttribute('aria-rowcount')"),
                             str(len(machines) + 1))
            # Hosts in the order people read them; scrolled to the end, the last ones are drawn.
            headers = browser.run("return Array.from(document.querySelectorAll('#fleet th')).map(h => h.textContent)")
            browser.click(browser.find("#fleet th:nth-child(1) button"))
            self.assertEqual(Column(browser, 0)[:11], [hostile] + ["ws-%d" % i for i in range(1, 11)])
            index, cells = LastRow(browser)
            self.assertEqual((index, cells[0]), (str(len(machines) + 1), "ws-skip"))
            for setting in ("display_driver.date", "network.address_found"):
                button = browser.find("#fleet th:nth-child(%d) button" % (headers.index(setting) + 1))
                for direction in ("ascending", "descending"):
                    with self.subTest(setting=setting, direction=direction):
                        browser.click(button)
                        _, cells = LastRow(browser)
                        self.assertEqual((cells[0], cells[headers.index(setting)]), ("ws-skip", "not reported"))
            self.assertLess(browser.run(drawn), 200)
            # Texts exact, isolated so that direction characters reorder nothing beside them.
            browser.type(browser.find("#filter"), "exe")
            self.assertEqual(browser.run(
                "var bdi = document.querySelector('#fleet tbody tr:not(.spacer) td bdi');"
                "return [bdi.textContent, getComputedStyle(bdi).unicodeBidi, bdi.title]"),
                [spoofed, "isolate", "holds invisible or direction characters: U+202E"])
            browser.clear(browser.find("#filter"))
            browser.type(browser.find("#filter"), "onerror")
            self.assertEqual(Column(browser, 0), [hostile])
            self.assertIsNone(browser.run("return window.injected"))
        finally:
            browser.close()

    def test_output_that_cannot_be_written_leaves_the_earlier_report(self):
        report = os.path.join(self.share, "cad-01.json")
        with open(report, encoding="utf-8") as earlier:
            before = earlier.read()
        environment = dict(os.environ, QORSIM_WORKSTATION=os.path.join(self.work, "cad-01.txt"))
        for target in (os.path.join(self.work, "missing", "{host}.json"), self.share):
            with self.subTest(target=target):
                code, out, err = run("--output", target, environment=environment)
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(len(err.splitlines()), 1)
                self.assertIn(target.replace("{host}", "cad-01"), err)
        with open(report, encoding="utf-8") as after:
            self.assertEqual(after.read(), before)


def Column(browser, at, cells="td"):
    """The texts of a column in the rows drawn, in their order."""
    return browser.run("return Array.from(document.querySelectorAll('#fleet tbody tr:not(.spacer)'))"
                       ".map(r => r.querySelectorAll(':scope > td')[%d].textContent)" % at) if cells == "td" else \
        browser.run("return Array.from(document.querySelectorAll('#fleet tbody tr:not(.spacer) %s'))"
                    ".map(c => c.textContent)" % cells)


def LastRow(browser):
    """The table scrolled to its end: the last row's aria-rowindex and its cells' texts."""
    return browser.run_async(
        "var done = arguments[0], s = document.querySelector('.scroll'); s.scrollTop = s.scrollHeight;"
        "requestAnimationFrame(() => requestAnimationFrame(() => {"
        " var rows = document.querySelectorAll('#fleet tbody tr:not(.spacer)'), row = rows[rows.length - 1];"
        " done([row.getAttribute('aria-rowindex'), Array.from(row.cells).map(c => c.textContent)]); }));")


def Axe(browser):
    """The accessibility checker's violations on the page as it is now, each as its rule and where."""
    with open(AXE, encoding="utf-8") as source:
        checker = source.read()
    return browser.run_async(checker + ";\naxe.run(document, {resultTypes: ['violations']}).then(r => arguments[0]("
                             "r.violations.map(v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))));")


def Typed(cell, like):
    """A CSV cell as the type of the discovery line's value it stands for."""
    if like is None:
        return None if cell == "" else cell
    if isinstance(like, bool):
        return {"true": True, "false": False}.get(cell, cell)
    if isinstance(like, (int, float)):
        return type(like)(cell)
    return cell[1:] if cell.startswith("'") and cell[1:2] in "=+-@" else cell


def Samples(exposition):
    """The samples of a text exposition: name to a list of (labels, value)."""
    from prometheus_client.parser import text_string_to_metric_families
    found = {}
    for family in text_string_to_metric_families(exposition):
        for sample in family.samples:
            found.setdefault(sample.name, []).append((sample.labels, sample.value))
    return found


if __name__ == "__main__":
    unittest.main()
