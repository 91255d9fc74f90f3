"""The bench's page in the browser as a test sees it: opened and ready, its state read from the
page's elements, the pointer and the keys driven as a user drives them."""

import os
import pathlib
import sys
import unittest

import engines
from expected import BALL_START, MARK2_START, px  # noqa: F401 (the checks read them as the page's)

ROOT = pathlib.Path(__file__).resolve().parents[2]
WEB = pathlib.Path(os.environ.get("STOKES_WEB_DIR", ROOT / "build-web"))
TESTING_PAGE = WEB / "stokes-bench-testing.html"
SHIPPED_PAGE = WEB / "stokes-bench.html"
REFERENCE = ROOT / "tests" / "reference"
OUT = pathlib.Path(os.environ.get("STOKES_TEST_OUT", pathlib.Path.cwd())) / "browser-differences"
VIEWPORT = (900, 560)  # CSS pixels: the window at the layout's pixels


# The page's state in one script, so that no timer tick falls between two readings. A shape is
# read twice: its Top in twips as the program holds it (the testing page's top(); None on the
# shipped page), and the pixel row that the page draws its top edge at (toPixels of the layout's Top
# at load, moved as far as the element has moved), which must be toPixels of that Top.
STATE = """
const page = document.getElementById.bind(document);
const tops = window.__stokesTops;
const drawn = (id, start) => Math.round(start / 15) + Math.round(page(id).getBoundingClientRect().top - tops[id]);
const options = [1, 2, 3, 4].map(n => page('Option' + n));
const testing = window.formsTesting;
const message = page('forms-message'), error = page('forms-error');
return {
  D: page('D').querySelector('.lines').textContent,  // as drawn; its .spoken twin is for a screen reader
  T: page('T').value,
  Tim: page('Tim').value,
  ball: testing ? testing.top('Shape4') : null,
  mark2: testing ? testing.top('Shape5') : null,
  ballRow: drawn('Shape4', %d),
  mark2Row: drawn('Shape5', %d),
  selected: options.findIndex(o => o.checked) + 1,
  visible: options.map((o, i) => o.checkVisibility({visibilityProperty: true}) ? String(i + 1) : '-').join(''),
  bar: page('VScroll1').getAttribute('aria-valuenow'),
  timers: testing ? [testing.timerEnabled('Timer1'), testing.timerEnabled('Timer2')] : null,
  heldBar: testing ? testing.heldBar('VScroll1') : null,
  // The buttons and options shown pressed, in the layout's order.
  pressed: ['Command1', 'Command2', 'Command3', 'Option1', 'Option2', 'Option3', 'Option4']
      .filter(id => page(id).classList.contains('held')).join(' '),
  focused: document.activeElement ? document.activeElement.id : '',
  // The display's selection while it has the focus: "START END CARET", the caret at one of its ends.
  TimSelection: document.activeElement === page('Tim') ? [page('Tim').selectionStart, page('Tim').selectionEnd,
      page('Tim').selectionDirection === 'backward' ? page('Tim').selectionStart : page('Tim').selectionEnd].join(' ') : '',
  message: message && message.open ? message.textContent.replace(/\\s+/g, ' ').trim() : null,
  error: error && error.open ? error.textContent.replace(/\\s+/g, ' ').trim() : null,
  ready: document.documentElement.dataset.forms || '',
  exitStatus: testing ? testing.exitStatus() : null,
};
""" % (BALL_START, MARK2_START)

# Fires fall ticks as the desktop's keyboard test does, with the clock at start + 0.01 s a tick
# (single precision, like the test's clock) and a stopwatch tick every tenth, while the ball is above
# mark 2; returns the number of fall ticks.
FALL_TO_MARK2 = """
const [start] = arguments;
const t = window.formsTesting, f = Math.fround;
let ticks = 0;
while (t.top('Shape4') < t.top('Shape5')) {
  if (++ticks > 10000) throw new Error('the ball does not reach mark 2');
  t.setClock(f(f(start) + f(f(0.01) * ticks)));
  if (!t.fireTick('Timer2')) throw new Error('Timer2 did not tick at tick ' + ticks);
  if (ticks % 10 == 0 && !t.fireTick('Timer1')) throw new Error('Timer1 did not tick at tick ' + ticks);
}
return ticks;
"""

# Ends once the page says it is ready, or with false after the time given.
READY = """
const [timeoutMs, done] = arguments;
const root = document.documentElement;
const ready = () => root.dataset.forms === 'ready';
if (ready()) return done(true);
const watch = new MutationObserver(() => { if (ready()) { watch.disconnect(); done(true); } });
watch.observe(root, {attributes: true, attributeFilter: ['data-forms']});
setTimeout(() => { watch.disconnect(); done(ready()); }, timeoutMs);
"""

# A point of an element in viewport pixels: its middle moved down by dy (as WebDriver's element
# origin takes it), or near its lower left corner.
POINT = """
const [selector, dy, corner] = arguments;
const box = document.querySelector(selector).getBoundingClientRect();
if (corner) return [Math.floor(box.left + 3), Math.floor(box.bottom - 3)];
return [Math.floor(box.left + box.width / 2), Math.floor(box.top + box.height / 2 + dy)];
"""

# A point near an element's upper left corner, in viewport pixels.
CORNER = """
const box = document.querySelector(arguments[0]).getBoundingClientRect();
return [Math.floor(box.left + 2), Math.floor(box.top + Math.min(box.height / 2, 10) + 2)];
"""

# The wheel events that the page has had since the first count.
WHEELS = """
if (window.__stokesWheels === undefined) {
  window.__stokesWheels = 0;
  addEventListener('wheel', () => ++window.__stokesWheels, true);
}
return window.__stokesWheels;
"""

# Ends with true once the page has had the wheel events given, or with false after the time given.
WHEELS_HAD = """
const [count, timeoutMs, done] = arguments, end = performance.now() + timeoutMs;
const look = () => window.__stokesWheels >= count ? done(true) : performance.now() > end ? done(false) : setTimeout(look, 10);
look();
"""

# Whether the page has had a pointer move to this viewport point (an engine may hand pointer moves
# on with its next frame); listens from the first call on.
MOVED_TO = """
const [x, y, timeoutMs, done] = arguments, end = performance.now() + timeoutMs;
if (window.__stokesMove === undefined) {
  window.__stokesMove = null;
  addEventListener('pointermove', (event) => { window.__stokesMove = [event.clientX, event.clientY]; }, true);
}
const there = () => window.__stokesMove && Math.abs(window.__stokesMove[0] - x) < 1 && Math.abs(window.__stokesMove[1] - y) < 1;
const look = () => there() ? done(true) : performance.now() > end ? done(false) : setTimeout(look, 10);
look();
"""


# A point on the middle column of the diameter bar, within its row arguments[0] of the layout's
# pixels, in whole viewport pixels.
BAR_ROW = """
const bar = document.getElementById('VScroll1'), box = bar.getBoundingClientRect();
const scale = box.height / bar.offsetHeight;
return [Math.floor(box.left + box.width / 2), Math.ceil(box.top + arguments[0] * scale)];
"""


class Page:
    """One page of the bench in a browser tab."""

    def __init__(self, browser):
        self.browser = browser

    def open(self, url, timeout=30):
        self.browser.get(url)
        if not self.browser.async_script(READY, timeout * 1000):
            raise AssertionError(f"{url} did not become ready (document.documentElement.dataset.forms)")
        # Where the shapes that move stand at load (the layout's Tops), to read their Tops later.
        self.run("""window.__stokesTops = {};
            for (const id of ['Shape4', 'Shape5'])
              window.__stokesTops[id] = document.getElementById(id).getBoundingClientRect().top;""")
        return self

    def state(self):
        return self.run(STATE)

    def run(self, script, *arguments):
        # An error in the page (a trap of its program above all) comes back with its stack.
        return self.browser.script("try {\n" + script + "\n} catch (error) {\n"
                                   "  throw new Error(String(error && error.message || error) + '\\n' + (error && error.stack || ''));\n}",
                                   *arguments)

    def run_async(self, script, *arguments):
        return self.browser.async_script(script, *arguments)

    def testing(self, call, *arguments):
        """A call of the page's test hooks: testing('fireTick', 'Timer2')."""
        return self.run(f"return window.formsTesting.{call}(...arguments)", *arguments)

    # The pointer: moves to a point of the element and clicks there, as a student does.
    def point(self, selector, dy=0, corner=False):
        return self.run(POINT, selector, dy, corner)

    def click(self, name, dy=0):
        self.browser.click(*self.point("#" + name, dy))

    def click_selector(self, selector):
        self.browser.click(*self.point(selector))

    def double_click(self, name, corner=False):
        """A double-click on the element's middle, or near its lower left corner, clear of the
        controls that a frame holds."""
        self.browser.click(*self.point("#" + name, corner=corner), count=2)

    def hold_bar_arrow(self, up):
        """The primary button held down on an arrow of the diameter bar; release_pointer() ends it."""
        height = self.run("return document.getElementById('VScroll1').getBoundingClientRect().height")
        self.browser.press(*self.point("#VScroll1", -height // 4 if up else height // 4))

    def release_pointer(self):
        self.browser.release()

    def move_pointer(self, name, dy=0, beside=0):
        """The pointer moved, a button held or not, to the element's middle (dy below it), or
        `beside` pixels to the right of its right edge."""
        x, y = self.point("#" + name, dy)
        if beside:
            x = self.run(f"return Math.floor(document.getElementById('{name}').getBoundingClientRect().right) + {beside}")
        self.move_pointer_to(x, y)

    def move_pointer_to(self, x, y):
        """The pointer moved to a point of the viewport, once the page has had the move."""
        self.run_async(MOVED_TO, -1, -1, 0)  # listening before the move
        self.browser.move(x, y)
        if not self.run_async(MOVED_TO, x, y, 5000):
            raise AssertionError(f"the page had no pointer move to {x}, {y}")

    def bar_arrow(self, up):
        """A click on the diameter bar's upper (raises) or lower (lowers) arrow."""
        height = self.run("return document.getElementById('VScroll1').getBoundingClientRect().height")
        self.click("VScroll1", -height // 4 if up else height // 4)

    def bar_row(self, row):
        """The viewport's point on the diameter bar's middle column and on its row `row` of the
        layout's pixels, counted from its top."""
        return self.run(BAR_ROW, row)

    def wheel(self, name, notches, across=False):
        """The wheel turned over the element's middle, a notch at a time: up for negative notches
        (left turned across); done once the page has had every notch (an engine may hand wheel
        events on later)."""
        before = self.run(WHEELS)
        self.browser.wheel(*self.point("#" + name), notches, across)
        if not self.run_async(WHEELS_HAD, before + abs(notches), 5000):
            raise AssertionError(f"the page had {self.run(WHEELS) - before} of {abs(notches)} wheel notches")

    # The keyboard: keys go where the focus is.
    def key(self, key, times=1, shift=False):
        for _ in range(times):
            self.browser.key(key, shift)

    def key_down(self, key):
        self.browser.key_down(key)

    def key_up(self, key):
        self.browser.key_up(key)

    def paste(self, name, text):
        """Text put into a text box as a paste puts it, where the focus is, the box's own limit kept."""
        self.click(name)
        self.run("document.execCommand('insertText', false, arguments[0])", text)

    def press_corner(self, name):
        """A click near the element's upper left corner, clear of the controls that a frame holds
        and of a frame's caption."""
        self.browser.click(*self.run(CORNER, "#" + name))

    def fall_to_mark2(self, start):
        return self.run(FALL_TO_MARK2, start)

    def pointer_away(self):
        """The pointer over the window's background, hovering over no control (the desktop's pictures
        are drawn with no pointer over the window)."""
        self.browser.move(VIEWPORT[0] - 10, VIEWPORT[1] - 10)

    def next_frames(self):
        self.run_async(
            "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));")

    def settled_pictures(self):
        """The page's picture once two in a row agree, and the same without its text."""
        self.pointer_away()
        self.next_frames()
        shown = self.browser.screenshot()
        for _ in range(10):
            again = self.browser.screenshot()
            if again.tobytes() == shown.tobytes():
                break
            shown = again
        else:
            raise AssertionError("the page's picture does not settle")
        return shown, self.textless_screenshot()

    def textless_screenshot(self):
        """The page's picture with every glyph transparent and no text cursor: where it differs from
        the picture with text is where the page draws text."""
        # A sheet made by script, which a policy that refuses inline style (the page's own) allows.
        self.run("""const sheet = new CSSStyleSheet();
            sheet.replaceSync('*, *::before, *::after, *::marker { -webkit-text-fill-color: transparent !important; ' +
                              'caret-color: transparent !important; text-shadow: none !important; }');
            window.__stokesTextless = sheet;
            document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];""")
        try:
            return self.browser.screenshot()
        finally:
            self.run("document.adoptedStyleSheets = document.adoptedStyleSheets.filter((s) => s !== window.__stokesTextless)")


class PageTest(unittest.TestCase):
    """A test file's one browser, its page opened anew for each test."""

    scale = 1
    page_file = TESTING_PAGE

    @classmethod
    def setUpClass(cls):
        if not cls.page_file.is_file():
            raise FileNotFoundError(f"{cls.page_file} is missing: make web builds it")
        cls.browser = engines.start(VIEWPORT, cls.scale)
        cls.page = Page(cls.browser)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.page.open(self.page_file.as_uri())

    def assertState(self, **expected):
        """The page's state has these values (names of Page.state), and draws its shapes at the
        pixels of their Tops."""
        state = self.page.state()
        self.assertEqual({k: state[k] for k in expected}, expected, f"the whole state: {state}")
        for shape in ("ball", "mark2"):
            if state[shape] is not None:
                self.assertEqual(state[shape + "Row"], px(state[shape]),
                                 f"{shape} at Top {state[shape]} is drawn at row {state[shape + 'Row']}; {state}")
        return state


def main():
    """Runs the test file's checks in the engine of STOKES_BROWSER; skipped when it is absent."""
    engines.skip_when_absent()
    unittest.main(argv=sys.argv, verbosity=2)
