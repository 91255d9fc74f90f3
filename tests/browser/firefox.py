"""Debian's Firefox ESR driven over WebDriver BiDi by puppeteer-core (firefox-bridge.mjs, installed
by scripts/install-deps test into tests/browser/node_modules): one browser for a test file, in a
window of its own on the X server of the check (tests/under-x), so that the page has the focus as
a student's has, at a 900 x 560 viewport and the device pixel ratio asked for."""

import base64
import io
import json
import os
import pathlib
import shutil
import subprocess

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
BRIDGE = HERE / "firefox-bridge.mjs"


def binary():
    """FIREFOX names the browser; otherwise firefox-esr on PATH; None when there is none."""
    return os.environ.get("FIREFOX") or shutil.which("firefox-esr")


def present():
    found = binary()
    return bool(found) and os.access(found, os.X_OK)


class Browser:
    """One Firefox ESR with its own empty profile (puppeteer makes it), quit with the object."""

    name = "firefox"
    can_go_offline = False

    def __init__(self, viewport, scale=1):
        if not (HERE / "node_modules" / "puppeteer-core").is_dir():
            raise RuntimeError("puppeteer-core is not installed in tests/browser: scripts/install-deps test installs it")
        self.scale = scale
        self.process = subprocess.Popen(
            [os.environ.get("NODE", "node"), str(BRIDGE), binary(), str(viewport[0]), str(viewport[1]), str(scale)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, cwd=HERE)
        if not self.process.stdout.readline():
            self.process.wait()
            raise RuntimeError(f"Firefox did not start (the bridge ended with {self.process.returncode})")
        shown = self.script("return [innerWidth, innerHeight, devicePixelRatio]")
        if shown != [viewport[0], viewport[1], scale]:
            self.quit()
            raise RuntimeError(f"firefox shows a {shown[0]} x {shown[1]} viewport at ratio {shown[2]}, "
                               f"not {viewport[0]} x {viewport[1]} at {scale}")

    def request(self, op, **fields):
        self.process.stdin.write(json.dumps({"op": op, **fields}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"the Firefox bridge ended during {op}")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"Firefox, {op}: {answer['error']}")
        return answer["value"]

    def get(self, url):
        self.request("open", url=url)

    def script(self, body, *arguments):
        return self.request("script", body=body, args=list(arguments))

    def async_script(self, body, *arguments):
        return self.request("asyncScript", body=body, args=list(arguments))

    def move(self, x, y):
        self.request("move", x=x, y=y)

    def click(self, x, y, count=1):
        self.request("click", x=x, y=y, count=count)

    def press(self, x, y):
        self.request("press", x=x, y=y)

    def release(self):
        self.request("release")

    def key_down(self, key):
        self.request("keyDown", key=key)

    def key_up(self, key):
        self.request("keyUp", key=key)

    def wheel(self, x, y, notches):
        for _ in range(abs(notches)):
            self.request("wheel", x=x, y=y, deltaY=-120 if notches < 0 else 120)

    def key(self, key, shift=False):
        self.request("key", key=key, shift=shift)

    def screenshot(self):
        return Image.open(io.BytesIO(base64.b64decode(self.request("screenshot")))).convert("RGB")

    def set_offline(self, offline):
        pass

    def quit(self):
        try:
            self.request("quit")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.stdin.close()
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
