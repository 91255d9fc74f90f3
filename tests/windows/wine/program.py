"""The bench's Windows program under Wine as a test sees it: the testing build started with its
switches on standard input and their answers on standard output (runtime/win32/README-tests.txt),
its window found on the X server (tests/windows/wine/under-wine gives one with a window manager), the
pointer and the keys driven by xdotool as a user drives them, pictures of its client area grabbed
from the screen. Every wait is on a condition, with a generous limit for a busy machine."""

import io
import os
import pathlib
import queue
import signal
import subprocess
import sys
import threading
import time
import unittest

from PIL import Image

# What a run shows, the same for the page's checks and these.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "page"))
from expected import BALL_START, MARK2_START, expected_fall, single  # noqa: E402,F401

ROOT = pathlib.Path(__file__).resolve().parents[3]
WINDOWS = pathlib.Path(os.environ.get("STOKES_WINDOWS_DIR", ROOT / "build-windows"))
TESTING_PROGRAM = WINDOWS / "stokes-bench-testing.exe"
SHIPPED_PROGRAM = WINDOWS / "stokes-bench.exe"
REFERENCE = ROOT / "tests" / "reference"
OUT = pathlib.Path(os.environ.get("STOKES_TEST_OUT", pathlib.Path.cwd())) / "wine-differences"
WINE = os.environ.get("WINE", "wine")
TITLE = "МЕТОД СТОКСА"
NOTICE_TITLE = "Прудупреждение"

SIZE = (900, 560)   # the reference pictures' size at ratio 1: the layout's window

WAIT = 60           # seconds: the limit of any wait (Wine's first start on a busy two-core machine)


def until(condition, what, limit=WAIT):
    """Waits until condition() gives a true value, and returns it; fails after limit seconds."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not so after {limit} s")
        time.sleep(0.02)  # a poll of a condition, not a wait for time to pass


def xdotool(*arguments):
    return subprocess.run(["xdotool", *map(str, arguments)], check=True, capture_output=True, text=True).stdout


def windows_named(name):
    """The X windows now shown with this exact name."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                           capture_output=True, text=True).stdout
    return [int(w) for w in found.split()]


def active_window():
    found = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.split()
    return int(found[0]) if found else None


def activate(window):
    """Makes the window the active one, and waits until the window manager says it is: Wine may
    take the activation back once while its window is being set up, so it is asked again until it
    holds."""
    def active():
        subprocess.run(["xdotool", "windowactivate", str(window)], capture_output=True)
        return active_window() == window

    until(active, f"the window {window} is active")


def grab(x, y, width, height):
    """A rectangle of the screen as an RGB picture."""
    png = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", "png:-"],
                         check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def ball_row(picture):
    """The row of the ball's top edge in a picture of the window: the first dark pixel down the
    ball's middle column (380 in the layout's pixels) within the tube."""
    for row in range(70, 495):
        if max(picture.getpixel((380, row))) < 64:
            return row
    raise AssertionError("no ball in the tube")


class Program:
    """One run of a Windows program of the bench under Wine, with its window."""

    def __init__(self, program=TESTING_PROGRAM, testing=True, cwd=None):
        if not program.is_file():
            raise FileNotFoundError(f"{program} is missing: make windows builds it")
        if windows_named(TITLE):
            raise AssertionError(f"a window «{TITLE}» is already shown before the program starts")
        self.testing = testing
        self.process = subprocess.Popen([WINE, str(program)], stdin=subprocess.PIPE if testing else subprocess.DEVNULL,
                                        stdout=subprocess.PIPE if testing else subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, text=True, encoding="utf-8", bufsize=1,
                                        start_new_session=True, cwd=cwd)
        self.answers = queue.Queue()
        if testing:
            threading.Thread(target=self._read, daemon=True).start()
            self.expect("ready")
            # Run as another version of Windows (tests/windows/wine/with-settings), the program is told so.
            if os.environ.get("STOKES_EXPECT_WINDOWS"):
                version = self.ask("version")
                if not version.startswith(os.environ["STOKES_EXPECT_WINDOWS"] + "."):
                    raise AssertionError(f"the program runs on Windows {version}, not {os.environ['STOKES_EXPECT_WINDOWS']}")
        windows = until(lambda: windows_named(TITLE), f"the window «{TITLE}» is shown")
        self.window = windows[0]
        self.activate()

    def _read(self):
        for line in self.process.stdout:
            self.answers.put(line.rstrip("\r\n"))
        self.answers.put(None)

    def _answer(self, what):
        try:
            line = self.answers.get(timeout=WAIT)
        except queue.Empty:
            raise AssertionError(f"no answer to {what} within {WAIT} s") from None
        if line is None:
            raise AssertionError(f"the program ended (status {self.process.wait()}) before answering {what}")
        return line

    def expect(self, line):
        got = self._answer(repr(line))
        if got != line:
            raise AssertionError(f"the program said {got!r}, not {line!r}")

    def ask(self, command):
        """Sends one switch; returns its answer."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self._answer(repr(command))

    def ask_all(self, commands):
        """Sends many switches at once and returns their answers, in order: no round trip for each."""
        self.process.stdin.write("".join(c + "\n" for c in commands))
        self.process.stdin.flush()
        return [self._answer(repr(c)) for c in commands]

    def do_all(self, commands):
        for command, answer in zip(commands, self.ask_all(commands)):
            if answer != "ok":
                raise AssertionError(f"{command!r} answered {answer!r}")

    def do(self, command):
        answer = self.ask(command)
        if answer != "ok":
            raise AssertionError(f"{command!r} answered {answer!r}")

    def activate(self):
        activate(self.window)

    # What the program holds, as the handlers see it.
    def state(self):
        """The controls that the checks look at, read in one go of switches."""
        ask = self.ask
        return {
            "D": ask("caption D"),
            "T": ask("text T"),
            "Tim": ask("text Tim"),
            "ball": float(ask("top Shape4")),
            "mark2": float(ask("top Shape5")),
            "selected": next((n for n in range(1, 5) if ask(f"selected Option{n}") == "1"), 0),
            "visible": "".join(str(n) if ask(f"visible Option{n}") == "1" else "-" for n in range(1, 5)),
            "bar": int(ask("value VScroll1")),
            "timers": [ask("enabled Timer1") == "1", ask("enabled Timer2") == "1"],
            "focused": ask("focus"),
            "status": int(ask("status")),
        }

    def open_box(self):
        """The message box, once one is open: [title, text, button captions...]."""
        box = until(lambda: (lambda b: b if b != "none" else None)(self.ask("box")), "a message box opens")
        return box.split("\t")

    def answer_box(self, title):
        """OK on the open message box, by the keyboard as a user answers it."""
        activate(until(lambda: windows_named(title), f"the box «{title}» is shown")[0])
        self.key("Return")

    def client(self):
        """The window's client area on the screen: x, y, width, height. The shipped program, which
        answers no switch, has it from the X server: Wine's X window is the client area."""
        if self.testing:
            return tuple(int(v) for v in self.ask("window").split())
        info = subprocess.run(["xwininfo", "-id", str(self.window)], check=True, capture_output=True, text=True).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def picture(self):
        """The layout's part of the client area, as the screen shows it now."""
        x, y, _, _ = self.client()
        return grab(x, y, *SIZE)

    def rect(self, control):
        return tuple(int(v) for v in self.ask(f"rect {control}").split())

    # The pointer and the keys, through the X server, as a user's.
    def click_at(self, x, y, times=1):
        # No --sync: the X server keeps the motion before the click, and xdotool waits for ever on a
        # motion to where the pointer already is.
        xdotool("mousemove", x, y, "click", "--repeat", times, "--delay", 80, 1)

    def click(self, control, dx=None, dy=None, times=1):
        """A click on a control: on its middle, or dx, dy from its top left corner."""
        x, y, width, height = self.rect(control)
        self.click_at(x + (width // 2 if dx is None else dx), y + (height // 2 if dy is None else dy), times)

    def bar_arrow(self, up):
        x, y, width, height = self.rect("VScroll1")
        self.click_at(x + width // 2, y + (height // 4 if up else height - height // 4))

    def key(self, key, times=1):
        if times:
            xdotool("key", "--delay", 30, *[key] * times)

    def pointer_away(self):
        """The pointer over the window's background, over no control."""
        x, y, _, _ = self.client()
        xdotool("mousemove", x + 890, y + 550)

    def settled_picture(self):
        """The layout's part of the client area once two grabs in a row agree."""
        x, y, _, _ = self.client()
        shown = grab(x, y, *SIZE)
        for _ in range(50):
            again = grab(x, y, *SIZE)
            if again.tobytes() == shown.tobytes():
                return shown
            shown = again
        raise AssertionError("the window's picture does not settle")

    def pictures(self):
        """The settled picture, and the same drawn without its texts."""
        self.pointer_away()
        shown = self.settled_picture()
        self.do("texts 0")
        try:
            return shown, self.settled_picture()
        finally:
            self.do("texts 1")

    def close(self):
        """Closes the window by the window manager's close (Alt+F4) and returns the exit status."""
        self.activate()
        self.key("alt+F4")
        return self.wait()

    def wait(self):
        try:
            return self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs {WAIT} s later") from None

    def end(self):
        """Ends the program if it still runs, and waits until its window has gone from the screen,
        so that the next program's window is not taken for it."""
        # Debian's wine is a script that starts the loader: the whole group is ended.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        until(lambda: not windows_named(TITLE), "the ended program's window has gone")
        for stream in (self.process.stdin, self.process.stdout):
            if stream:
                stream.close()


class ProgramTest(unittest.TestCase):
    """A test of the testing program, started anew for each test and ended after it."""

    def setUp(self):
        self.program = Program()
        self.addCleanup(lambda: self.program.end())

    def restart(self):
        self.program.end()
        self.program = Program()

    def state_is(self, **expected):
        """Waits until the program's state has these values (names of Program.state): an event
        sent through the X server reaches the program in its own time."""
        last = {}

        def matches():
            last.update(self.program.state())
            return all(last[k] == v for k, v in expected.items())

        try:
            until(matches, "the state")
        except AssertionError:
            self.fail(f"the state is {last}, not {expected}")
        return dict(last)

    def fall_to_mark2(self, mark2, option):
        """Fires fall ticks with the clock at 36000 s + 10 ms a tick and a stopwatch tick every
        tenth until the ball reaches mark 2, which must be at the desktop's tick: above it one tick
        before, at or below it after."""
        expected_ticks, ball, display = expected_fall(mark2, option)

        def tick(n):
            commands = [f"clock {single(single(36000.0) + single(single(0.01) * n))!r}", "tick Timer2"]
            return commands + (["tick Timer1"] if n % 10 == 0 else [])

        self.program.do_all([c for n in range(1, expected_ticks) for c in tick(n)])
        above = lambda: float(self.program.ask("top Shape4")) < float(self.program.ask("top Shape5"))  # noqa: E731
        self.assertTrue(above(), f"the ball reached mark 2 before tick {expected_ticks}")
        self.program.do_all(tick(expected_ticks))
        self.assertFalse(above(), f"the ball has not reached mark 2 at tick {expected_ticks}")
        return ball, display
