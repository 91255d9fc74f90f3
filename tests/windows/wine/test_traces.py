#!/usr/bin/python3
"""The desktop (tests/desktop/trace_player.cpp), the page in Chromium (or in Firefox or WebKit, by
STOKES_BROWSER) and the Windows program under Wine, played the same scripts of user events
and compared after every event. A script is written once, in neutral events: a click (press and
release) or a double-click on a control, a click on an arrow of the diameter bar or on a row of it,
a half of it held and the pointer moved with it held, a key, the wheel
over a control, a tick of a timer, the time of day held at a second, OK on the message box. Each
backend plays it through its own input: the desktop by the toolkit's input events on the widget under
the pointer (QTest), the page by the browser's input (DevTools), the program by
the X server (xdotool) and its testing switches for the clock and the ticks; an assistive tool's press
by the desktop's accessible action, the page's click without a pointer and the program's BM_CLICK. After each event the
page's state is written first, the desktop's after it (it answers once it has handled the event); the
program's is awaited until it equals it (an X event reaches the
program in its own time), and a difference that stays is the check's failure, with both traces."""

import os
import pathlib
import random
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "page"))

import program as bench  # noqa: E402
import engines  # noqa: E402
from page import Page, TESTING_PAGE, VIEWPORT  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

# The keys of a script, by their X names, and what the browser sends for each: the key and the one
# held with it. The random scripts draw from these.
KEYS = {"Tab": (Keys.TAB, None), "shift+Tab": (Keys.TAB, Keys.SHIFT), "Up": (Keys.UP, None),
        "Down": (Keys.DOWN, None), "Left": (Keys.LEFT, None), "Right": (Keys.RIGHT, None),
        "space": (Keys.SPACE, None), "Return": (Keys.ENTER, None)}
# Keys with Ctrl or Alt held, in the fixed scripts only.
HELD_KEYS = {"ctrl+space": (Keys.SPACE, Keys.CONTROL), "ctrl+Down": (Keys.DOWN, Keys.CONTROL),
             "ctrl+Up": (Keys.UP, Keys.CONTROL), "alt+Down": (Keys.DOWN, Keys.ALT), "alt+Up": (Keys.UP, Keys.ALT)}

FIELDS = ("D", "T", "Tim", "TimSelection", "ball", "mark2", "selected", "visible", "bar", "heldBar", "pressed", "timers",
          "focused")
PRESSED = ("Command1", "Command2", "Command3", "Option1", "Option2", "Option3", "Option4")  # what may show pressed

CLOCK = 36000.0

PLAYER = os.environ.get("STOKES_TRACE_PLAYER", "trace_player")

# A point EDGE_PIXELS inside an element's left edge, half way down, in viewport pixels.
EDGE_PIXELS = 4
LEFT_EDGE = """
const box = document.querySelector(arguments[0]).getBoundingClientRect();
return [Math.floor(box.left) + %d, Math.floor(box.top + box.height / 2)];
""" % EDGE_PIXELS

# The bench's paths: a whole run at each temperature by the pointer, reset, the notice, the keys
# round the tab chain.
def whole_run(option, arrows):
    events = [("clock", CLOCK)]
    events += [("arrow", up) for up in arrows]
    events += [("click", f"Option{option}"), ("click", "Command1")]
    for n in range(1, 61):
        events.append(("clock", CLOCK + 0.01 * n))
        events.append(("tick", "Timer2"))
        if n % 10 == 0:
            events.append(("tick", "Timer1"))
    events += [("click", "Command2"), ("tick", "Timer2"), ("click", "Command3")]
    return events


SCRIPTS = {
    "run_20": whole_run(1, [True]),
    "run_30": whole_run(2, [True, True, False]),
    "run_40": whole_run(3, [False, True, True, True]),
    "run_50": whole_run(4, [True]),
    # The notice, also while the ball falls: the timers tick on under the box.
    "notice": [("click", "Label9"), ("double", "Label1"), ("double", "D"), ("double", "Label9"), ("box-ok",),
               ("click", "Option2"), ("clock", CLOCK), ("click", "Command1"), ("double", "Label9"),
               ("clock", CLOCK + 0.01), ("tick", "Timer2"), ("clock", CLOCK + 0.1), ("tick", "Timer1"), ("tick", "Timer2"),
               ("box-ok",), ("clock", CLOCK + 0.11), ("tick", "Timer2"), ("click", "Command2")],
    "tab_chain": [("clock", CLOCK)] + [("key", "Tab")] * 9 + [("key", "shift+Tab")] * 9
                 + [("key", "Tab")] * 5 + [("key", k) for k in ("Up", "Up", "Down", "shift+Tab", "Right", "Right",
                                                                  "space", "Tab", "Tab", "Return")],
    # Ctrl held is the plain key; Alt held leaves the key to the system, which does nothing with these.
    "held_keys": [("clock", CLOCK)] + [("key", "Tab")] * 4
                 + [("key", k) for k in ("ctrl+Down", "alt+Down", "ctrl+space", "Tab", "ctrl+Up", "alt+Up", "alt+Down",
                                         "ctrl+Up", "shift+Tab")],
    # The wheel: up and down step the bar, a turn across does not.
    "wheel": [("wheel", "VScroll1", -2), ("wheel", "VScroll1", 1), ("wheel", "VScroll1", 3),
              ("wheel-across", "VScroll1", -2), ("wheel-across", "VScroll1", 3)],
    # The notice open: the window takes no input, the timers go on; closed, the window is as before.
    "notice_open": [("clock", CLOCK), ("click", "Command1"), ("double", "Label9"), ("click", "Command2"),
                    ("key", "Tab"), ("clock", CLOCK + 0.3), ("tick", "Timer1"), ("tick", "Timer2"), ("arrow", True),
                    ("box-ok",), ("click", "Command2")],
    # A run-time error in a handler (the fall tick's Top, a click's caption): its report open, the
    # program at its end takes no input and no tick.
    "error_in_tick": [("clock", CLOCK), ("click", "Command1"), ("fail", 2), ("tick", "Timer2"), ("tick", "Timer1"),
                      ("click", "Command3"), ("key", "Tab"), ("arrow", True)],
    "error_in_click": [("clock", CLOCK), ("fail", 1), ("arrow", True), ("click", "Command1"), ("tick", "Timer2")],
    # Which half a point of the bar is on (41 of the layout's pixels high: rows 0 to 19 the upper
    # half, 20 to 40 the lower), clicked from 15 at the ends and beside the middle and set back each
    # time, and held beside the middle: moved onto the upper half's last row it is away, onto the
    # middle row back on the lower half. Then a half held: off it (on the other half, beside the
    # bar) its repeat pauses, back on it it goes on; let go elsewhere, nothing is held.
    "held_bar": [("clock", CLOCK), ("arrow", True)]
                + [e for row in (0, 19, 20, 21, 40) for e in (("arrow-at", row), ("arrow", row >= 20))]
                + [("arrow", True), ("hold-at", 21), ("move-at", 19), ("repeat",), ("move-at", 20), ("repeat",),
                   ("release",)]
                + [("hold", True), ("move", "lower"), ("repeat",), ("move", "off"), ("repeat",),
                   ("move", "upper"), ("repeat",), ("move", "off"), ("release",), ("repeat",),
                   ("hold", False), ("move", "off"), ("repeat",), ("move", "lower"), ("repeat",), ("release",)],
    # A button and an option held by the pointer: pressed over it, raised off it, pressed again back
    # on it; let go off it nothing is clicked, over it it is (an option is selected first).
    "pointer_press": [("clock", CLOCK), ("down", "Command1"), ("away", "Command1"), ("back", "Command1"),
                      ("away", "Command1"), ("release",), ("down", "Option3"), ("away", "Option3"), ("release",),
                      ("down", "Option3"), ("away", "Option3"), ("back", "Option3"), ("release",), ("down", "Command1"),
                      ("release",), ("down", "Command2"), ("away", "Command2"), ("back", "Command2"), ("release",)],
    # An assistive tool's presses: a click each, the focus moved to what it pressed.
    "assistive": [("clock", CLOCK), ("press", "Command3"), ("press", "Option2"), ("press", "Command1"),
                  ("clock", CLOCK + 0.5), ("tick", "Timer1"), ("press", "Command2"), ("key", "Tab")],
    # The display's selection as the focus comes to it along the chain and by a click, with a reading
    # in it and while it is written.
    "display_selection": [("clock", CLOCK), ("click", "Command1"), ("clock", CLOCK + 1.41), ("tick", "Timer1"),
                          ("key", "Tab"), ("key", "Tab"), ("key", "Tab"), ("clock", CLOCK + 1.52), ("tick", "Timer1"),
                          ("key", "shift+Tab"), ("key", "Tab"), ("click", "Command2"), ("click-left", "Tim"),
                          ("key", "Right"), ("key", "Down"), ("key", "Up"), ("key", "Tab"), ("key", "shift+Tab")],
}


def random_script(seed, length):
    """Events drawn as the model's soak draws its inputs: the controls a student works, the keys of
    the chain, ticks and the clock moving on; a notice is answered at once."""
    pick = random.Random(seed)
    clicks = ["Option1", "Option2", "Option3", "Option4", "Command1", "Command2", "Command3", "D", "T", "Tim"]
    # A text box's centred text has its glyphs under the box's middle, where each platform's own edit
    # puts the caret before or after a glyph by a fraction of a pixel: a text box is clicked near its
    # left edge, clear of its text, which puts the caret at the start on every backend.
    edge = {"T", "Tim"}
    events, clock = [("clock", CLOCK)], CLOCK
    for _ in range(length):
        kind = pick.random()
        if kind < 0.3:
            control = pick.choice(clicks)
            events.append(("click-left", control) if control in edge else ("click", control))
        elif kind < 0.4:
            events.append(("arrow", pick.random() < 0.5))
        elif kind < 0.55:
            events.append(("key", pick.choice(list(KEYS))))
        elif kind < 0.9:
            clock += 0.01
            events.append(("clock", round(clock, 2)))
            events.append(("tick", pick.choice(["Timer1", "Timer2", "Timer2", "Timer2"])))
        else:
            events.append(("wheel", "VScroll1", pick.choice([-1, 1])))
    return events


class ClickPlaces:
    """Where a side clicks a control: the X server and WebKit's driver make a double click of two
    clicks at one place within their time, which the other drivers never do (a text box's own double
    click selects a word), so a second click on the control clicked last lands BESIDE pixels to the
    right of the first, on every side alike."""

    BESIDE = 7

    def __init__(self):
        self.last = None  # (control, offset) of the last click

    def offset(self, event):
        if event[0] in ("click", "click-left"):
            dx = self.BESIDE if self.last == (event[1], 0) else 0
            self.last = (event[1], dx)
            return dx
        if event[0] in ("double", "arrow", "arrow-at", "hold", "hold-at", "down", "box-ok"):  # a press elsewhere; the wheel and keys are none
            self.last = None
        return 0


class PageSide:
    def __init__(self, page):
        self.page = page
        self.places = ClickPlaces()

    def play(self, event):
        page, kind = self.page, event[0]
        dx = self.places.offset(event)
        if kind == "clock":
            page.testing("setClock", event[1])
        elif kind == "tick":
            page.testing("fireTick", event[1])
        elif kind == "click":
            x, y = page.point("#" + event[1])
            page.browser.click(x + dx, y)
        elif kind == "click-left":
            x, y = page.run(LEFT_EDGE, "#" + event[1])
            page.browser.click(x + dx, y)
        elif kind == "double":
            page.double_click(event[1])
        elif kind == "arrow":
            page.bar_arrow(event[1])
        elif kind == "key":
            key, held = {**KEYS, **HELD_KEYS}[event[1]]
            page.key(key, shift=held or False)
        elif kind in ("wheel", "wheel-across"):
            page.wheel(event[1], event[2], across=kind == "wheel-across")
        elif kind == "press":
            page.run("document.getElementById(arguments[0]).click()", event[1])
        elif kind == "fail":
            page.testing("failPropertyStep", event[1])
        elif kind == "hold":
            page.hold_bar_arrow(event[1])
        elif kind == "move":
            height = page.run("return document.getElementById('VScroll1').getBoundingClientRect().height")
            if event[1] == "off":
                page.move_pointer("VScroll1", beside=20)
            else:
                page.move_pointer("VScroll1", -height // 4 if event[1] == "upper" else height // 4)
        elif kind == "arrow-at":
            page.browser.click(*page.bar_row(event[1]))
        elif kind == "hold-at":
            page.browser.press(*page.bar_row(event[1]))
        elif kind == "move-at":
            page.move_pointer_to(*page.bar_row(event[1]))
        elif kind == "down":
            page.browser.press(*page.point("#" + event[1]))
        elif kind in ("away", "back"):
            page.move_pointer(event[1], beside=20 if kind == "away" else 0)
        elif kind == "release":
            page.release_pointer()
        elif kind == "repeat":
            page.testing("repeatBar")
        elif kind == "box-ok":
            page.click_selector("#forms-message button")

    def state(self):
        state = self.page.state()
        trace = {k: state[k] for k in FIELDS}
        trace["bar"] = int(trace["bar"])
        trace["box"] = state["message"] is not None or state["error"] is not None
        return trace


class ProgramSide:
    def __init__(self, program):
        self.program = program
        self.failing = False
        self.places = ClickPlaces()

    def play(self, event):
        program, kind = self.program, event[0]
        failing, self.failing = self.failing, False
        dx = self.places.offset(event)
        if kind == "clock":
            program.do(f"clock {event[1]}")
        elif kind == "tick" and failing:
            # The tick's handler fails: the switch is answered once the error's report, modal, is
            # closed, which ends the program; the switches after it are answered while it is open.
            program.process.stdin.write(f"tick {event[1]}\n")
            program.process.stdin.flush()
        elif kind == "tick":
            program.ask(f"tick {event[1]}")
        elif kind in ("click", "click-left"):
            width = program.rect(event[1])[2]
            program.click(event[1], dx=dx + (EDGE_PIXELS if kind == "click-left" else width // 2))
        elif kind == "double":
            program.click(event[1], times=2)
        elif kind == "arrow":
            program.bar_arrow(event[1])
        elif kind == "key":
            program.key(event[1])
        elif kind in ("wheel", "wheel-across"):
            x, y, width, height = program.rect(event[1])
            button = (6 if event[2] < 0 else 7) if kind == "wheel-across" else 4 if event[2] < 0 else 5
            bench.xdotool("mousemove", x + width // 2, y + height // 2, "click", "--repeat", abs(event[2]),
                          "--delay", 30, button)
        elif kind == "press":
            program.do(f"bm-click {event[1]}")
        elif kind == "fail":
            program.do(f"fail-step {event[1]}")
            self.failing = True
        elif kind in ("hold", "move"):
            x, y, width, height = program.rect("VScroll1")
            where = "upper" if event[1] is True else "lower" if event[1] is False else event[1]
            point = {"upper": (x + width // 2, y + height // 4), "lower": (x + width // 2, y + height - height // 4),
                     "off": (x + width + 20, y + height // 4)}[where]
            bench.xdotool("mousemove", *point, *(["mousedown", 1] if kind == "hold" else []))
        elif kind in ("arrow-at", "hold-at", "move-at"):  # at 96 dpi: the layout's pixels are the screen's
            x, y, width, _ = program.rect("VScroll1")
            point = (x + width // 2, y + event[1])
            if kind == "arrow-at":
                program.click_at(*point)
            else:
                bench.xdotool("mousemove", *point, *(["mousedown", 1] if kind == "hold-at" else []))
        elif kind in ("down", "away", "back"):
            x, y, width, height = program.rect(event[1])
            bench.xdotool("mousemove", x + (width + 20 if kind == "away" else width // 2), y + height // 2,
                          *(["mousedown", 1] if kind == "down" else []))
        elif kind == "release":
            bench.xdotool("mouseup", 1)
        elif kind == "repeat":
            program.ask("repeat-bar")
        elif kind == "box-ok":
            program.answer_box(bench.NOTICE_TITLE)
            bench.until(lambda: program.ask("box") == "none", "the notice closes")
            program.activate()

    # Every control's state in one go of switches: no round trip for each.
    QUESTIONS = (["caption D", "text T", "text Tim", "top Shape4", "top Shape5"]
                 + [f"selected Option{n}" for n in range(1, 5)] + [f"visible Option{n}" for n in range(1, 5)]
                 + ["value VScroll1", "enabled Timer1", "enabled Timer2", "focus", "box", "selection Tim", "held VScroll1"]
                 + [f"pressed {name}" for name in PRESSED])

    def state(self):
        a = self.program.ask_all(self.QUESTIONS)
        return {"D": a[0], "T": a[1], "Tim": a[2], "ball": int(float(a[3])), "mark2": int(float(a[4])),
                "selected": next((n for n in range(1, 5) if a[4 + n] == "1"), 0),
                "visible": "".join(str(n) if a[8 + n] == "1" else "-" for n in range(1, 5)),
                "bar": int(a[13]), "timers": [a[14] == "1", a[15] == "1"], "focused": a[16], "box": a[17] != "none",
                "TimSelection": a[18], "heldBar": a[19],
                "pressed": " ".join(name for name, shown in zip(PRESSED, a[20:]) if shown == "1")}


class DesktopSide:
    """The desktop's window in tests/desktop/trace_player.cpp, on the offscreen platform: its answers come
    after the toolkit has handled the event."""

    def __init__(self):
        self.places = ClickPlaces()
        self.process = subprocess.Popen([PLAYER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        encoding="utf-8", bufsize=1, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
        self.expect_line("ready")

    def expect_line(self, wanted):
        line = self.process.stdout.readline().rstrip("\n")
        if line != wanted:
            raise AssertionError(f"the desktop's player said {line!r}, not {wanted!r}")

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError(f"the desktop's player ended (status {self.process.wait()}) before answering {command!r}")
        return line.rstrip("\n")

    def play(self, event):
        kind = event[0]
        dx = self.places.offset(event)
        command = {"clock": lambda: f"clock {event[1]}", "tick": lambda: f"tick {event[1]}",
                   "click": lambda: f"click {event[1]} {dx}", "click-left": lambda: f"click-left {event[1]} {EDGE_PIXELS + dx}",
                   "double": lambda: f"double {event[1]}", "arrow": lambda: "arrow " + ("up" if event[1] else "down"),
                   "key": lambda: f"key {event[1]}", "wheel": lambda: f"wheel {event[1]} {event[2]}",
                   "wheel-across": lambda: f"wheel-across {event[1]} {event[2]}",
                   "press": lambda: f"press {event[1]}", "hold": lambda: "hold " + ("up" if event[1] else "down"),
                   "arrow-at": lambda: f"arrow-at {event[1]}", "hold-at": lambda: f"hold-at {event[1]}",
                   "move-at": lambda: f"move-at {event[1]}",
                   "move": lambda: f"move {event[1]}", "fail": lambda: f"fail {event[1]}", "release": lambda: "release", "repeat": lambda: "repeat",
                   "down": lambda: f"down {event[1]}", "away": lambda: f"away {event[1]}", "back": lambda: f"back {event[1]}",
                   "box-ok": lambda: "box-ok"}[kind]()
        answer = self.ask(command)
        if answer not in ("ok", "no"):
            raise AssertionError(f"{command!r} answered {answer!r}")

    def state(self):
        a = self.ask("state").split("\t")
        return {"D": a[0], "T": a[1], "Tim": a[2], "ball": int(a[3]), "mark2": int(a[4]), "selected": int(a[5]),
                "visible": a[6], "bar": int(a[7]), "timers": [a[8] == "1", a[9] == "1"], "focused": a[10],
                "box": a[11] == "1", "TimSelection": a[12], "heldBar": a[13], "pressed": a[14]}

    def end(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)
        self.process.stdout.close()


# The Windows program's side is left out where STOKES_TRACE_PROGRAM=0: the page in another engine
# against the desktop, whose trace the check with the program holds to the program's. The random
# scripts: STOKES_TRACE_SEEDS (first:count, 1:2 by default) of STOKES_TRACE_EVENTS events (200);
# STOKES_TRACE_SCRIPTS=name,... plays only those fixed scripts (none: no fixed script; make soak).
WITH_PROGRAM = os.environ.get("STOKES_TRACE_PROGRAM", "1") != "0"
FIRST_SEED, SEEDS = (int(n) for n in os.environ.get("STOKES_TRACE_SEEDS", "1:2").split(":"))
RANDOM_EVENTS = int(os.environ.get("STOKES_TRACE_EVENTS", "200"))
ONLY = [n for n in os.environ.get("STOKES_TRACE_SCRIPTS", "").split(",") if n]


class Traces(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.browser = engines.start(VIEWPORT, 1)
        cls.page = Page(cls.browser)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def differs(self, name, events, number, first, second, trace, other):
        before = "\n".join(f"  {e}" for e in events[max(0, number - 5):number + 1])
        self.fail(f"{name}: after event {number} {events[number]} (the events before:\n{before})\n"
                  f"  {first + ':':13}{trace}\n  {second + ':':13}{other}")

    def play(self, name, events):
        self.page.open(TESTING_PAGE.as_uri())
        self.page.testing("holdTicks", True)
        page_name = f"the page ({engines.name()})"
        program = bench.Program() if WITH_PROGRAM else None
        desktop = DesktopSide()
        try:
            page = PageSide(self.page)
            side = None
            if program:
                program.do("hold-ticks 1")
                side = ProgramSide(program)
            page_state, desktop_state = page.state(), desktop.state()
            for number, event in enumerate(events):
                page.play(event)
                page_state = page.state()
                desktop.play(event)
                desktop_state = desktop.state()
                if desktop_state != page_state:
                    self.differs(name, events, number, page_name, "the desktop", page_state, desktop_state)
                if not side:
                    continue
                side.play(event)
                try:
                    bench.until(lambda: side.state() == page_state, "the program's state", limit=10)
                except AssertionError:
                    pass
                program_state = side.state()
                if program_state != page_state:
                    self.differs(name, events, number, page_name, "the program", page_state, program_state)
        finally:
            desktop.end()
            if program:
                program.end()

    def test_fixed_scripts(self):
        for name, events in SCRIPTS.items():
            if ONLY and name not in ONLY:
                continue
            with self.subTest(script=name):
                self.play(name, events)

    def test_random_scripts(self):
        for seed in range(FIRST_SEED, FIRST_SEED + SEEDS):
            with self.subTest(seed=seed):
                self.play(f"seed {seed}", random_script(seed, RANDOM_EVENTS))


if __name__ == "__main__":
    os.environ.setdefault("STOKES_BROWSER", "chromium")
    engines.skip_when_absent()
    unittest.main(verbosity=2)
