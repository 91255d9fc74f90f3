"""Debian's WebKitGTK driven by Selenium through WebKitWebDriver (webkit2gtk-driver), in its
MiniBrowser on the X server of the check (tests/under-x: a window manager gives the window the
focus, as a student's has): one browser for a test file, the viewport asked for at the device
pixel ratio asked for (GTK's GDK_SCALE, as a screen of that ratio gives it)."""

import os
import shutil

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options

from webdriver_browser import WebDriverBrowser

# Where Debian's libwebkit2gtk-4.1-0 keeps the browser that WebKitWebDriver drives.
MINIBROWSERS = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser"]


def driver_binary():
    return os.environ.get("WEBKIT_WEBDRIVER") or shutil.which("WebKitWebDriver")


def binary():
    """WEBKIT_BROWSER names the browser; otherwise Debian's MiniBrowser; None when there is none."""
    found = os.environ.get("WEBKIT_BROWSER") or next((b for b in MINIBROWSERS if os.access(b, os.X_OK)), None)
    driver = driver_binary()
    return found if found and driver and os.access(driver, os.X_OK) else None


def present():
    return bool(binary())


class Browser(WebDriverBrowser):
    """One MiniBrowser in automation mode (an ephemeral profile of its own), quit with the object."""

    name = "webkit"

    def __init__(self, viewport, scale=1):
        if not os.environ.get("DISPLAY"):
            raise RuntimeError("WebKitGTK needs an X server: run the check under tests/under-x")
        options = Options()
        options.binary_location = binary()
        options.add_argument("--automation")
        # The browser inherits the driver's environment, and GTK takes its scale from it.
        os.environ["GDK_SCALE"] = str(scale)
        os.environ["GDK_DPI_SCALE"] = "1"
        super().__init__(webdriver.WebKitGTK(executable_path=driver_binary(), options=options), scale)
        self.fit(viewport)
        self.check_viewport(viewport)

    def fit(self, viewport):
        """The window made as much larger than the viewport as the browser's own parts take. The
        window manager resizes it after the driver has answered: the viewport is awaited."""
        for _ in range(3):
            frame = self.script("return [outerWidth - innerWidth, outerHeight - innerHeight]")
            self.driver.set_window_rect(x=0, y=0, width=viewport[0] + frame[0], height=viewport[1] + frame[1])
            if self.async_script(VIEWPORT_SHOWN, *viewport):
                return


# Ends with true once the viewport has the size given, or with false after a while without it.
VIEWPORT_SHOWN = """
const [width, height, done] = arguments;
const shown = () => innerWidth === width && innerHeight === height;
if (shown()) return done(true);
const resized = () => { if (shown()) { removeEventListener('resize', resized); done(true); } };
addEventListener('resize', resized);
setTimeout(() => { removeEventListener('resize', resized); done(shown()); }, 5000);
"""
