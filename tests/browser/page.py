"""The bench's page in the browser as a test sees it: opened and ready, its state read from the
page's elements, the pointer and the keys driven as a user drives them."""

import math
import os
import pathlib
import struct
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import chromium

ROOT = pathlib.Path(__file__).resolve().parents[2]
WEB = pathlib.Path(os.environ.get("STOKES_WEB_DIR", ROOT / "build-web"))
TESTING_PAGE = WEB / "stokes-bench-testing.html"
SHIPPED_PAGE = WEB / "stokes-bench.html"
REFERENCE = ROOT / "tests" / "reference"
OUT = pathlib.Path(os.environ.get("STOKES_TEST_OUT", pathlib.Path.cwd())) / "browser-differences"

BALL_START = 1560   # twips: the Top of Shape4 and of mark 1 in the layout
MARK2_START = 5520  # twips: the Top of Shape5 in the layout
TWIPS_PER_PIXEL = 15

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
  focused: document.activeElement ? document.activeElement.id : '',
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


def px(twips):
    """The pixel that a position in twips is drawn at, 15 twips a pixel, halves away from zero."""
    return math.floor(twips / TWIPS_PER_PIXEL + 0.5)


def single(value):
    """A number rounded to single precision, as the runtime keeps times of day and Tops."""
    return struct.unpack("f", struct.pack("f", value))[0]


def number_text(value):
    """The runtime's text of a number: the shortest that reads back, with a decimal comma."""
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", ",")


class Page:
    """One page of the bench in a browser tab."""

    def __init__(self, browser):
        self.browser = browser
        self.driver = browser.driver

    def open(self, url, timeout=30):
        self.driver.get(url)
        WebDriverWait(self.driver, timeout).until(
            lambda d: d.execute_script("return document.documentElement.dataset.forms") == "ready",
            f"{url} did not become ready (document.documentElement.dataset.forms)")
        # Where the shapes that move stand at load (the layout's Tops), to read their Tops later.
        self.driver.execute_script("""window.__stokesTops = {};
            for (const id of ['Shape4', 'Shape5'])
              window.__stokesTops[id] = document.getElementById(id).getBoundingClientRect().top;""")
        return self

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def state(self):
        return self.driver.execute_script(STATE)

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def testing(self, call, *arguments):
        """A call of the page's test hooks: testing('fireTick', 'Timer2')."""
        return self.driver.execute_script(f"return window.formsTesting.{call}(...arguments)", *arguments)

    # The pointer: moves to a point of the element and clicks there, as a student does.
    def click(self, name, dy=0):
        ActionChains(self.driver).move_to_element_with_offset(self.element(name), 0, dy).click().perform()

    def double_click(self, name, corner=False):
        """A double-click on the element's middle, or near its lower left corner, clear of the
        controls that a frame holds."""
        element = self.element(name)
        dx, dy = (3 - element.rect["width"] // 2, element.rect["height"] // 2 - 3) if corner else (0, 0)
        ActionChains(self.driver).move_to_element_with_offset(element, dx, dy).double_click().perform()

    def hold_bar_arrow(self, up):
        """The primary button held down on an arrow of the diameter bar; release_pointer() ends it."""
        height = self.element("VScroll1").rect["height"]
        ActionChains(self.driver).move_to_element_with_offset(
            self.element("VScroll1"), 0, -height // 4 if up else height // 4).click_and_hold().perform()

    def release_pointer(self):
        ActionChains(self.driver).release().perform()

    def bar_arrow(self, up):
        """A click on the diameter bar's upper (raises) or lower (lowers) arrow."""
        height = self.element("VScroll1").rect["height"]
        self.click("VScroll1", -height // 4 if up else height // 4)

    # The keyboard: keys go where the focus is.
    def key(self, key, times=1, shift=False):
        for _ in range(times):
            chain = ActionChains(self.driver)
            if shift:
                chain.key_down(Keys.SHIFT).send_keys(key).key_up(Keys.SHIFT)
            else:
                chain.send_keys(key)
            chain.perform()

    def key_down(self, key):
        ActionChains(self.driver).key_down(key).perform()

    def key_up(self, key):
        ActionChains(self.driver).key_up(key).perform()

    def paste(self, name, text):
        """Text put into a text box as a paste puts it, where the focus is, the box's own limit kept."""
        self.element(name).click()
        self.run("document.execCommand('insertText', false, arguments[0])", text)

    def press_corner(self, name):
        """A click near the element's upper left corner, clear of the controls that a frame holds
        and of a frame's caption."""
        element = self.element(name)
        dx, dy = 2 - element.rect["width"] // 2, min(element.rect["height"] // 2, 10) - element.rect["height"] // 2 + 2
        ActionChains(self.driver).move_to_element_with_offset(element, dx, dy).click().perform()

    def console_errors(self):
        return self.browser.console_errors()

    def fall_to_mark2(self, start):
        return self.run(FALL_TO_MARK2, start)

    def pointer_away(self):
        """The pointer over the window's background, hovering over no control (the desktop's pictures
        are drawn with no pointer over the window)."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(890, 550)
        actions.perform()

    def next_frames(self):
        self.driver.execute_async_script(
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
        self.run("""const style = document.createElement('style');
            style.id = '__stokes_textless';
            style.textContent = '*, *::before, *::after, *::marker { -webkit-text-fill-color: transparent !important; ' +
                                'caret-color: transparent !important; text-shadow: none !important; }';
            document.head.append(style);""")
        try:
            return self.browser.screenshot()
        finally:
            self.run("document.getElementById('__stokes_textless').remove()")


class PageTest(unittest.TestCase):
    """A test file's one browser, its page opened anew for each test."""

    scale = 1
    page_file = TESTING_PAGE

    @classmethod
    def setUpClass(cls):
        if not cls.page_file.is_file():
            raise FileNotFoundError(f"{cls.page_file} is missing: make web builds it")
        cls.browser = chromium.Browser(cls.scale)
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
