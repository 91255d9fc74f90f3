"""Debian's Firefox ESR driven over WebDriver BiDi, the browser's own remote protocol, through a
WebSocket (Debian's python3-websocket; Debian has no geckodriver): one headless browser for a test
file, with its own empty profile, at a 900 x 560 viewport and the device pixel ratio asked for."""

import base64
import io
import itertools
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading

import websocket
from PIL import Image

# No first-run pages, updates, telemetry or other connections of the browser's own.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "startup.homepage_welcome_url": "about:blank",
    "app.update.disabledForTesting": True,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "browser.search.update": False,
}

SHIFT = "\ue008"  # WebDriver's key value of Shift

# A script as WebDriver's execute script takes it (a function's body that reads `arguments`), with
# JSON values in and out; the async form's last argument is the callback that ends it.
SCRIPT = "async (json) => JSON.stringify(await (function () {\n%s\n}).apply(window, JSON.parse(json))) ?? 'null'"
ASYNC_SCRIPT = ("(json) => new Promise((done) => (function () {\n%s\n}).apply(window, [...JSON.parse(json), done]))"
                ".then((value) => JSON.stringify(value) ?? 'null')")


def binary():
    """FIREFOX names the browser; otherwise firefox-esr on PATH; None when there is none."""
    return os.environ.get("FIREFOX") or shutil.which("firefox-esr")


def present():
    found = binary()
    return bool(found) and os.access(found, os.X_OK)


class Browser:
    """One Firefox ESR with its own empty profile, quit with the object."""

    name = "firefox"
    can_go_offline = False

    def __init__(self, viewport, scale=1):
        self.scale = scale
        self.profile = tempfile.mkdtemp(prefix="stokes-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
            for name, value in PREFERENCES.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        # The first page is the content's, not about:blank's, which gives the focus to the address
        # bar, so that the page would never have it (document.hasFocus() false, no focus mark).
        self.process = subprocess.Popen(
            [binary(), "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port=0",
             "data:text/html,"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.ids = itertools.count(1)
        try:
            self.socket = websocket.create_connection(self._address() + "/session", timeout=60,
                                                      suppress_origin=True)
            self.command("session.new", capabilities={})
            self.context = self.command("browsingContext.getTree", maxDepth=0)["contexts"][0]["context"]
            self.command("browsingContext.setViewport", context=self.context,
                         viewport={"width": viewport[0], "height": viewport[1]}, devicePixelRatio=scale)
            shown = self.script("return [innerWidth, innerHeight, devicePixelRatio]")
        except Exception:
            self.quit()
            raise
        if shown != [viewport[0], viewport[1], scale]:
            self.quit()
            raise RuntimeError(f"firefox shows a {shown[0]} x {shown[1]} viewport at ratio {shown[2]}, "
                               f"not {viewport[0]} x {viewport[1]} at {scale}")

    def _address(self):
        """The WebSocket address that the browser says on its error output once it listens; the rest
        of that output is read on, so that the browser never waits on a full pipe."""
        for line in self.process.stderr:
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                threading.Thread(target=self.process.stderr.read, daemon=True).start()
                return found.group(1)
        raise RuntimeError(f"Firefox did not start (it ended with {self.process.wait()})")

    def command(self, method, **params):
        """One command and its result; the events that the session never asked for are none."""
        number = next(self.ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get("id") == number:
                break
        if answer.get("type") == "error":
            raise RuntimeError(f"Firefox, {method}: {answer.get('error')}: {answer.get('message')}")
        return answer["result"]

    def _call(self, declaration, arguments):
        result = self.command("script.callFunction", functionDeclaration=declaration, awaitPromise=True,
                              target={"context": self.context},
                              arguments=[{"type": "string", "value": json.dumps(list(arguments))}])
        if result.get("type") == "exception":
            raise RuntimeError(f"Firefox, script: {result['exceptionDetails'].get('text')}")
        return json.loads(result["result"]["value"])

    def get(self, url):
        self.command("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def script(self, body, *arguments):
        return self._call(SCRIPT % body, arguments)

    def async_script(self, body, *arguments):
        return self._call(ASYNC_SCRIPT % body, arguments)

    def _actions(self, *sources):
        self.command("input.performActions", context=self.context, actions=list(sources))

    def _pointer(self, *actions):
        self._actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": list(actions)})

    @staticmethod
    def _to(x, y):
        return {"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"}

    def move(self, x, y):
        self._pointer(self._to(x, y))

    def click(self, x, y, count=1):
        press = [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
        self._pointer(self._to(x, y), *(press * count))

    def press(self, x, y):
        """The primary button held down at a point; release() lets it go (the input's state lasts
        from one action to the next)."""
        self._pointer(self._to(x, y), {"type": "pointerDown", "button": 0})

    def release(self):
        self._pointer({"type": "pointerUp", "button": 0})

    def key_down(self, key):
        self._actions({"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": key}]})

    def key_up(self, key):
        self._actions({"type": "key", "id": "keyboard", "actions": [{"type": "keyUp", "value": key}]})

    def wheel(self, x, y, notches, across=False):
        """The wheel turned over a point, a notch an event: up for negative notches. The driver's
        scroll is in pixels, of which Firefox counts 40 a notch (its wheelDeltaY is three times the
        pixels); a real mouse's notch comes as three lines."""
        self.move(x, y)
        for _ in range(abs(notches)):
            self._actions({"type": "wheel", "id": "wheel", "actions": [
                {"type": "scroll", "x": round(x), "y": round(y), "deltaX": (-40 if notches < 0 else 40) if across else 0,
                 "deltaY": 0 if across else -40 if notches < 0 else 40, "origin": "viewport"}]})

    def key(self, key, shift=False):
        """A key by its WebDriver value (Selenium's Keys go through as they are), with Shift held
        (shift True) or the key given as shift held."""
        strokes = [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        if shift:
            held = SHIFT if shift is True else shift
            strokes = [{"type": "keyDown", "value": held}, *strokes, {"type": "keyUp", "value": held}]
        self._actions({"type": "key", "id": "keyboard", "actions": strokes})

    def screenshot(self):
        data = self.command("browsingContext.captureScreenshot", context=self.context)["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def set_offline(self, offline):
        pass

    def quit(self):
        try:
            if getattr(self, "socket", None):
                self.command("browser.close")
                self.socket.close()
        except (RuntimeError, OSError, websocket.WebSocketException):
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
