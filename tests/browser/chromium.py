"""Debian's headless Chromium driven by Selenium through /usr/bin/chromedriver: one browser for a
test file, a 900 x 560 viewport at the device pixel ratio asked for, screenshots as pictures."""

import io
import os
import shutil
import tempfile

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

VIEWPORT = (900, 560)

FLAGS = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic"]


def chromium_binary():
    """CHROMIUM names the browser; otherwise chromium on PATH."""
    found = os.environ.get("CHROMIUM") or shutil.which("chromium")
    if not found:
        raise RuntimeError("no chromium on PATH (Debian's chromium; or set CHROMIUM)")
    return found


def chromedriver_binary():
    return os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver") or "/usr/bin/chromedriver"


def flags(profile):
    """The browser's command line: a new empty profile, no sandbox only as root (Chromium refuses
    to start its sandbox there)."""
    wanted = FLAGS + [f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        wanted.append("--no-sandbox")
    return wanted


class Browser:
    """One headless Chromium with its own empty profile at the device pixel ratio scale, as a
    screen of that ratio gives it (--force-device-scale-factor), quit with the object."""

    def __init__(self, scale=1):
        self.profile = tempfile.mkdtemp(prefix="stokes-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium_binary()
        for flag in flags(self.profile) + [f"--force-device-scale-factor={scale}"]:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(chromedriver_binary()), options=options)
        self.scale = scale
        # The viewport at exactly 900 x 560 CSS pixels, whatever the headless window's frame takes;
        # the ratio stays the screen's (0: not overridden).
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": VIEWPORT[0], "height": VIEWPORT[1], "deviceScaleFactor": 0, "mobile": False})
        ratio = self.driver.execute_script("return devicePixelRatio")
        if ratio != scale:
            self.quit()
            raise RuntimeError(f"the browser runs at device pixel ratio {ratio}, not {scale}")

    def screenshot(self):
        return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")

    def console_errors(self):
        """The console's errors since the last call (the page's own and the browser's, a refused
        request or policy among them)."""
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
