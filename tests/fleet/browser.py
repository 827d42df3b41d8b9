"""A headless Chromium driven through its WebDriver (Debian's chromium and chromium-driver), with
the page's console and every request the page makes kept for the test to read."""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


class Browser:
    def __init__(self):
        chromium = os.environ.get("CHROMIUM") or shutil.which("chromium")
        driver = os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver")
        if not chromium or not driver:
            raise RuntimeError("chromium and chromedriver are needed (scripts/setup installs them)")
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        self._base = "http://127.0.0.1:%d" % port
        self._profile = tempfile.mkdtemp(prefix="fleet-browser-")
        self._driver = subprocess.Popen([driver, "--port=%d" % port], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self._wait_for_driver()
        arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1400,900", "--user-data-dir=" + self._profile]
        # Chromium refuses to start as root with its sandbox on.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            arguments.append("--no-sandbox")
        session = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": chromium, "args": arguments},
            "goog:loggingPrefs": {"browser": "ALL", "performance": "ALL"},
        }}})
        self._session = "/session/" + session["sessionId"]

    def _wait_for_driver(self):
        deadline = time.monotonic() + 30
        while True:
            try:
                self._call("GET", "/status")
                return
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)

    def _call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self._base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as answer:
                return json.load(answer)["value"]
        except urllib.error.HTTPError as error:
            raise RuntimeError("%s %s: %s" % (method, path, error.read().decode(errors="replace"))) from None

    def open(self, url):
        self._call("POST", self._session + "/url", {"url": url})

    def run(self, script, *arguments):
        return self._call("POST", self._session + "/execute/sync", {"script": script, "args": list(arguments)})

    def run_async(self, script, *arguments):
        """Runs `script`, whose last argument is the callback it answers through."""
        return self._call("POST", self._session + "/execute/async", {"script": script, "args": list(arguments)})

    def resize(self, width, height):
        self._call("POST", self._session + "/window/rect", {"width": width, "height": height})

    def find(self, css):
        found = self._call("POST", self._session + "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def click(self, element):
        self._call("POST", self._session + "/element/%s/click" % element, {})

    def type(self, element, text):
        self._call("POST", self._session + "/element/%s/value" % element, {"text": text})

    def clear(self, element):
        self._call("POST", self._session + "/element/%s/clear" % element, {})

    def console(self):
        """Every message the page's console got, errors and blocked loads included."""
        return self._call("POST", self._session + "/se/log", {"type": "browser"})

    def requests(self, document):
        """The addresses of every request that `document` made, itself included."""
        urls = []
        for entry in self._call("POST", self._session + "/se/log", {"type": "performance"}):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent" and \
                    message["params"].get("documentURL") == document:
                urls.append(message["params"]["request"]["url"])
        return urls

    def screenshot(self, path):
        with open(path, "wb") as out:
            out.write(base64.b64decode(self._call("GET", self._session + "/screenshot")))

    def close(self):
        try:
            self._call("DELETE", self._session)
        finally:
            self._driver.terminate()
            self._driver.wait(timeout=30)
            shutil.rmtree(self._profile, ignore_errors=True)
