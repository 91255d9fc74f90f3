"""Debian's WebKitGTK driven by Selenium through WebKitWebDriver (webkit2gtk-driver), in its
MiniBrowser on the X server of the check (tests/shared/under-x: a window manager gives the window the
focus, as a student's has): one browser for a test file, the viewport asked for at the device
pixel ratio asked for (GTK's GDK_SCALE, as a screen of that ratio gives it). The wheel is the X
server's own (xdotool): WebKitWebDriver's wheel action drops notches."""

import os
import shutil
import subprocess
import sysconfig

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options

from webdriver_browser import WebDriverBrowser

# Where Debian's libwebkit2gtk-4.1-0 keeps the browser that WebKitWebDriver drives.
MINIBROWSER = f"/usr/lib/{sysconfig.get_config_var('MULTIARCH')}/webkit2gtk-4.1/MiniBrowser"


def driver_binary():
    return os.environ.get("WEBKIT_WEBDRIVER") or shutil.which("WebKitWebDriver")


def binary():
    """WEBKIT_BROWSER names the browser; otherwise Debian's MiniBrowser; None when there is none."""
    found = os.environ.get("WEBKIT_BROWSER") or (MINIBROWSER if os.access(MINIBROWSER, os.X_OK) else None)
    driver = driver_binary()
    return found if found and driver and os.access(driver, os.X_OK) else None


def present():
    return bool(binary())


class Browser(WebDriverBrowser):
    """One MiniBrowser in automation mode (an ephemeral profile of its own), quit with the object."""

    name = "webkit"

    def __init__(self, viewport, scale=1):
        if not os.environ.get("DISPLAY"):
            raise RuntimeError("WebKitGTK needs an X server: run the check under tests/shared/under-x")
        options = Options()
        options.binary_location = binary()
        options.add_argument("--automation")
        # The browser inherits the driver's environment, and GTK takes its scale from it.
        os.environ["GDK_SCALE"] = str(scale)
        os.environ["GDK_DPI_SCALE"] = "1"
        super().__init__(webdriver.WebKitGTK(executable_path=driver_binary(), options=options), scale)
        self.fit(viewport)
        self.check_viewport(viewport)

    def wheel(self, x, y, notches, across=False):
        """Real wheel notches (X buttons 4 up and 5 down, across 6 left and 7 right) over the
        viewport point, each awaited in the page, where the viewport's place on the screen is read
        from the X pointer's events."""
        origin = self.script(X_EVENTS)
        if origin is None:
            for point in ((x, y + 60), (x + 7, y + 67)):  # two moves: at least one is a move
                self.xdotool("mousemove", *(round(c * self.scale) for c in point))
            origin = self.async_script(X_ORIGIN)
            if origin is None:
                raise RuntimeError("the page saw no move of the X server's pointer")
        self.xdotool("mousemove", *(round((o + c) * self.scale) for o, c in zip(origin, (x, y))))
        for _ in range(abs(notches)):
            self.xdotool("click", ("6" if notches < 0 else "7") if across else "4" if notches < 0 else "5")
            seen = self.async_script(X_WHEEL)
            if seen is None or abs(seen[0] - x) > 1 or abs(seen[1] - y) > 1:
                raise RuntimeError(f"a wheel notch at {x}, {y} reached the page at {seen}")

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], check=True)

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

# Watches the page for the X server's pointer: where the viewport stands on the screen (from the
# last mouse event) and each wheel notch. Returns that place, or None before any event.
X_EVENTS = """
if (!window.__stokesX) {
  window.__stokesX = {origin: null, wheels: []};
  const seen = (event) => { window.__stokesX.origin = [event.screenX - event.clientX, event.screenY - event.clientY]; };
  addEventListener('mousemove', seen, true);
  addEventListener('wheel', (event) => { seen(event); window.__stokesX.wheels.push([event.clientX, event.clientY]); }, true);
}
return window.__stokesX.origin;
"""

# Ends with the viewport's place on the screen once a mouse event has shown it, or null after a while.
X_ORIGIN = """
const done = arguments[0], end = performance.now() + 5000;
const look = () => window.__stokesX.origin || performance.now() > end ? done(window.__stokesX.origin) : setTimeout(look, 10);
look();
"""

# Ends with the place of the next wheel notch in the viewport, or null after a while without one.
X_WHEEL = """
const done = arguments[0], end = performance.now() + 5000, wheels = window.__stokesX.wheels;
const look = () => wheels.length ? done(wheels.shift()) : performance.now() > end ? done(null) : setTimeout(look, 10);
look();
"""
