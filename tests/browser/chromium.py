"""Debian's headless Chromium driven by Selenium through /usr/bin/chromedriver: one browser for a
test file, the viewport asked for at the device pixel ratio asked for."""

import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from webdriver_browser import WebDriverBrowser

FLAGS = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic"]


def binary():
    """CHROMIUM names the browser; otherwise chromium on PATH; None when there is none."""
    return os.environ.get("CHROMIUM") or shutil.which("chromium")


def chromedriver_binary():
    return os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver") or "/usr/bin/chromedriver"


def present():
    found = binary()
    return bool(found) and os.access(found, os.X_OK) and os.access(chromedriver_binary(), os.X_OK)


def flags(profile):
    """The browser's command line: a new empty profile, no sandbox only as root (Chromium refuses
    to start its sandbox there)."""
    wanted = FLAGS + [f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        wanted.append("--no-sandbox")
    return wanted


class Browser(WebDriverBrowser):
    """One headless Chromium with its own empty profile at the device pixel ratio scale, as a
    screen of that ratio gives it (--force-device-scale-factor), quit with the object."""

    name = "chromium"
    can_go_offline = True

    def __init__(self, viewport, scale=1):
        self.profile = tempfile.mkdtemp(prefix="stokes-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = binary()
        for flag in flags(self.profile) + [f"--force-device-scale-factor={scale}"]:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        super().__init__(webdriver.Chrome(service=Service(chromedriver_binary()), options=options), scale)
        # The viewport at exactly its CSS pixels, whatever the headless window's frame takes; the
        # ratio stays the screen's (0: not overridden).
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": viewport[0], "height": viewport[1], "deviceScaleFactor": 0, "mobile": False})
        self.check_viewport(viewport)

    def set_offline(self, offline):
        self.driver.set_network_conditions(offline=offline, latency=0, throughput=0 if offline else -1)

    def console_errors(self):
        """The console's errors since the last call (the page's own and the browser's, a refused
        request or policy among them)."""
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def quit(self):
        try:
            super().quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
