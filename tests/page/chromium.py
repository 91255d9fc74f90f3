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

    # A press held, moved and let go goes by DevTools' input: chromedriver ends a page's pointer
    # capture at the start of each of its action lists, so a press held across two of them would be
    # let go by the move.
    held = False

    def mouse(self, kind, x, y, **more):
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, **more})

    def press(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button="left", buttons=1, clickCount=1)
        self.held, self.at = True, (x, y)

    def move(self, x, y):
        if not self.held:
            super().move(x, y)
            return
        self.mouse("mouseMoved", x, y, button="left", buttons=1)
        self.at = (x, y)

    def release(self):
        self.held = False
        self.mouse("mouseReleased", *self.at, button="left", buttons=0, clickCount=1)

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
