#!/usr/bin/python3
"""The page on phones, tablets, small and zoomed screens, worked by touch: Chromium's device
emulation (viewport, device pixel ratio, mobile, touch) over CDP and touches sent as the screen
sends them (Input.dispatchTouchEvent, with their own timestamps, so that two taps are a double tap
by their times and not by how fast the machine is). Every control lies inside the viewport, the
window at the largest scale that fits, and a whole run goes by taps alone. Ticks and the scroll
bar's repeat are driven by the testing page's hooks."""

import sys
import unittest

from selenium.webdriver.support.ui import WebDriverWait

import page as bench
from test_runs import expected_fall

# Phones either way round, a small phone, a netbook's browser, a tablet (CSS pixels, ratio).
SCREENS = {
    "phone": (412, 915, 2.625, True),
    "phone landscape": (915, 412, 2.625, True),
    "small phone": (320, 480, 2, True),
    "small phone landscape": (480, 320, 2, True),
    "tablet": (800, 1280, 1.5, True),
    "netbook": (1024, 496, 1, False),
    "desktop": (900, 560, 1, False),
    "projector": (1920, 1080, 1, False),
}
# A 1366 x 768 laptop's viewport at the browser's zoom levels: fewer CSS pixels at a higher ratio.
LAPTOP = (1366, 657)
ZOOMS = (0.5, 0.67, 0.75, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3)

# Every control that is shown: its box in the viewport's CSS pixels; the window's scale and extent.
LAYOUT = """
const form = document.querySelector('.window');
// Lines are no controls; one of them reaches out of the window's top, as on the desktop, which cuts it there too.
const shown = [...form.querySelectorAll('[data-control]:not(.line)')].filter(e => e.checkVisibility({visibilityProperty: true}));
const scale = form.getBoundingClientRect().width / form.offsetWidth;
return {
  boxes: Object.fromEntries(shown.map(e => { const b = e.getBoundingClientRect();
                                            return [e.id, [b.left, b.top, b.right, b.bottom]]; })),
  viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
  extent: [Number(form.dataset.width), Number(form.dataset.height)],
  scale, fitted: form.classList.contains('fitted'), pixels: document.documentElement.dataset.pixels,
  ratio: devicePixelRatio, zoom: visualViewport.scale,
};
"""

# The middle of an element, or a point at a fraction of its height, in viewport CSS pixels.
POINT = """
const [id, along] = arguments;
const box = document.getElementById(id).getBoundingClientRect();
return [box.left + box.width / 2, box.top + box.height * along];
"""


class Screens(bench.PageTest):
    """One browser; the screen emulated anew for each case."""

    def emulate(self, width, height, ratio, mobile):
        driver = self.page.browser.driver
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": mobile, "maxTouchPoints": 5})

    def tearDown(self):
        self.emulate(*bench.VIEWPORT, 0, False)

    def assertWhole(self, what):
        """Every control inside the viewport; the window at its own pixels when it fits, else scaled
        to touch the viewport's right or lower edge; the pictures of the device pixels it gives."""
        layout = self.page.run(LAYOUT)
        width, height = layout["viewport"]
        for name, (left, top, right, bottom) in layout["boxes"].items():
            self.assertTrue(left >= -0.01 and top >= -0.01 and right <= width + 0.01 and bottom <= height + 0.01,
                            f"{what}: {name} at {left:.1f},{top:.1f} .. {right:.1f},{bottom:.1f} is outside the "
                            f"{width} x {height} viewport")
        fits = min(1, width / layout["extent"][0], height / layout["extent"][1])
        self.assertAlmostEqual(layout["scale"], fits, places=3, msg=f"{what}: {layout}")
        self.assertEqual(layout["fitted"], fits < 1, what)
        self.assertEqual(layout["pixels"], "2x" if layout["ratio"] * fits >= 1.5 else "1x", f"{what}: {layout}")
        self.assertEqual(layout["zoom"], 1, what)
        return layout

    def test_every_screen_shows_the_whole_window(self):
        for what, screen in SCREENS.items():
            with self.subTest(what):
                self.emulate(*screen)
                self.page.open(bench.TESTING_PAGE.as_uri())
                layout = self.assertWhole(what)
                if what == "desktop":
                    self.assertEqual(layout["scale"], 1)  # the reference pictures' own size

    def test_zooming_in_and_out_refits_the_open_page(self):
        self.emulate(*LAPTOP, 1, False)
        self.page.open(bench.TESTING_PAGE.as_uri())
        for zoom in ZOOMS + tuple(reversed(ZOOMS)):
            with self.subTest(zoom=zoom):
                self.emulate(round(LAPTOP[0] / zoom), round(LAPTOP[1] / zoom), zoom, False)
                WebDriverWait(self.page.browser.driver, 10).until(
                    lambda d: abs(d.execute_script(LAYOUT)["scale"] -
                                  min(1, d.execute_script("return document.documentElement.clientHeight") /
                                      d.execute_script("return Number(document.querySelector('.window').dataset.height)"),
                                      d.execute_script("return document.documentElement.clientWidth") /
                                      d.execute_script("return Number(document.querySelector('.window').dataset.width)")))
                    < 1e-3, f"the window is not refitted at {zoom:.0%}")
                self.assertWhole(f"{zoom:.0%}")


class Touch(bench.PageTest):
    """A phone's browser, either way round: the bench worked by taps alone."""

    screen = SCREENS["phone"]

    def setUp(self):
        driver = self.page.browser.driver
        width, height, ratio, _ = self.screen
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        super().setUp()
        self.page.testing("holdTicks", True)
        self.page.testing("setClock", 36000)
        # The touches' own clock, in seconds as the screen stamps them, from the page's now.
        self.time = self.page.run("return (performance.timeOrigin + performance.now()) / 1000")

    def touch(self, kind, point=None, after=0.05):
        self.time += after
        self.page.browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": point[0], "y": point[1]}] if point else [], "timestamp": self.time})

    def tap(self, name, along=0.5, after=1.0):
        """A tap on the element, a second after the last touch unless told."""
        point = self.page.run(POINT, name, along)
        self.touch("touchStart", point, after)
        self.touch("touchEnd")

    def until(self, what, **expected):
        """The page's state reaches these values (a tap's click comes with the next task)."""
        try:
            WebDriverWait(self.page.browser.driver, 10).until(
                lambda d: all(self.page.state()[k] == v for k, v in expected.items()))
        except Exception:
            self.fail(f"{what}: {expected} not reached; the state: {self.page.state()}")

    def test_whole_run_by_touch(self):
        page = self.page
        layout = page.run(LAYOUT)
        self.assertLess(layout["scale"], 1)  # the phone shows the window scaled down
        # Nothing waits for a double tap nor zooms on one: the page and the window, which hold every
        # control, take taps as clicks (an element's touch action is the narrowest of its own and
        # its ancestors'), and the scroll bar keeps a finger for itself.
        actions = page.run("""return [document.documentElement, document.body, document.querySelector('.window'),
            document.getElementById('VScroll1')].map(e => getComputedStyle(e).touchAction)""")
        self.assertEqual(actions, ["manipulation", "manipulation", "manipulation", "none"])
        self.assertEqual(page.run("return document.getElementById('Tim').inputMode"), "decimal")

        # A finger held on the upper half raises the diameter at once and again while it stays.
        point = page.run(POINT, "VScroll1", 0.25)
        self.touch("touchStart", point)
        self.until("the upper half pressed", D=" 15", bar="15")
        self.assertTrue(page.testing("repeatBar"))
        self.until("the upper half held", D=" 16", bar="16")
        self.touch("touchEnd")
        WebDriverWait(page.browser.driver, 10).until(lambda d: not page.testing("repeatBar"), "the bar is still held")
        self.assertEqual(page.state()["D"], " 16")
        # The lower half, near the middle in the layout's pixels (row 21 of 41), whatever the scale.
        self.tap("VScroll1", along=21.5 / 41)
        self.until("the lower half tapped", D=" 15", bar="15")
        # A touch that the screen takes back (a gesture, a call) lets go of the bar as well.
        self.touch("touchStart", page.run(POINT, "VScroll1", 0.75), after=1)
        self.until("the lower half pressed", D=" 14", bar="14")
        self.touch("touchCancel")
        WebDriverWait(page.browser.driver, 10).until(lambda d: not page.testing("repeatBar"), "a cancelled touch holds the bar")

        self.tap("Option2")
        self.until("20 degrees", selected=2, visible="-2--")
        mark2 = page.state()["mark2"]
        self.assertGreater(mark2, bench.MARK2_START)
        self.tap("Command1")
        self.until("ВКЛ", T="36000", timers=[True, True])
        ticks, ball, display = expected_fall(mark2, 2)
        self.assertEqual(page.fall_to_mark2(36000.0), ticks)
        self.tap("Command2")
        self.until("ВЫКЛ", timers=[False, False], ball=ball, Tim=display)
        self.tap("Command3")
        self.until("СБРОС", Tim="0", ball=bench.BALL_START, selected=1, visible="1234", timers=[False, False])

        # Two taps on the title are its double click: the notice, and the page keeps its scale.
        self.tap("Label9")
        self.tap("Label9", after=0.25)
        self.until("the double tap on the title", ready="ready")
        WebDriverWait(page.browser.driver, 10).until(lambda d: page.state()["message"] is not None, "no notice after a double tap")
        self.assertEqual(page.run("return visualViewport.scale"), 1)
        # Its button has the focus, as by the mouse and the keys, once the taps' own events are over.
        page.next_frames()
        self.assertEqual(page.run("return document.activeElement.closest('#forms-message') && document.activeElement.tagName"),
                         "BUTTON")
        page.run("document.querySelector('#forms-message button').id = '__ok'")
        self.tap("__ok")
        WebDriverWait(page.browser.driver, 10).until(lambda d: page.state()["message"] is None, "the notice's OK does not close it")
        # Two taps a second apart are two clicks, no double click.
        self.tap("Label9")
        self.tap("Label9", after=1)
        self.assertIsNone(page.state()["message"])

    # A soft keyboard over the lower half of the viewport while the display has the focus: the window
    # keeps its scale (its texts stay readable) and the display stays in view; once the keyboard has
    # gone, the window is where it was.
    def test_a_soft_keyboard_leaves_the_scale_and_the_display_in_view(self):
        page, driver = self.page, self.page.browser.driver
        width, height, ratio, _ = self.screen
        before = page.run(LAYOUT)
        self.tap("Tim")
        self.until("the display tapped", focused="Tim")

        def viewport(high):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": high, "deviceScaleFactor": ratio, "mobile": True})
            WebDriverWait(driver, 10).until(lambda d: page.run(LAYOUT)["viewport"] == [width, high], "the viewport")

        def display_in(low):
            box = page.run(LAYOUT)["boxes"]["Tim"]
            return box[1] >= 0 and box[3] <= low

        keyboard = height // 2
        viewport(keyboard)
        WebDriverWait(driver, 10).until(lambda d: display_in(keyboard), f"the display out of the {keyboard} px left")
        layout = page.run(LAYOUT)
        self.assertAlmostEqual(layout["scale"], before["scale"], places=6, msg="the window refitted to the keyboard")
        self.assertEqual(page.state()["focused"], "Tim")
        viewport(height)
        WebDriverWait(driver, 10).until(lambda d: page.run(LAYOUT)["boxes"] == before["boxes"], "the window not back")

    # The end after a run-time error names the reload by the browser's button alone: no keys here.
    def test_the_end_names_no_keys(self):
        self.page.testing("failPropertyStep", 1)
        self.tap("Command1")
        self.until("the run-time error", ready="stopped")
        ended = self.page.run("const e = document.getElementById('forms-ended'); return e.checkVisibility() ? e.innerText : null")
        self.assertIsNotNone(ended, "the page does not say that the program has ended")
        self.assertIn("перезагрузите страницу кнопкой обновления браузера.", ended)
        self.assertNotIn("F5", ended)


        page = self.page
        # The menu that a long press opens is the browser's answer to the contextmenu event that
        # follows the touch; the page refuses it outside the display.
        menu = """const [id] = arguments;
            const event = new PointerEvent('contextmenu', {bubbles: true, cancelable: true, pointerType: 'touch'});
            document.getElementById(id).dispatchEvent(event);
            return event.defaultPrevented;"""
        for name in ("Label9", "Label1", "Command1", "VScroll1", "Option1", "Frame3", "Tim"):
            with self.subTest(name):
                point = page.run(POINT, name, 0.5)
                self.touch("touchStart", point, after=1)
                self.assertEqual(page.run(menu, name), name != "Tim")
                self.touch("touchEnd", after=1)
                self.assertEqual(page.run("return String(getSelection())"), "")
        user_select = page.run("return getComputedStyle(document.querySelector('.window')).userSelect")
        self.assertEqual(user_select, "none")
        # The mouse's right button keeps the browser's menu, as before.
        x, y = page.run(POINT, "Label1", 0.5)
        for kind in ("mousePressed", "mouseReleased"):
            page.browser.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "right", "clickCount": 1})
        self.assertFalse(page.run(menu.replace("'touch'", "'mouse'"), "Label1"))


class TouchLandscape(Touch):
    screen = SCREENS["phone landscape"]


class Pen(bench.PageTest):
    """A pen's taps and a mouse's presses, each with its own time stamp (Input.dispatchMouseEvent),
    a click count of one each: the browser makes no dblclick of them, so that a double click on the
    title is the page's own, by the presses' times and places."""

    DBLCLICKS = """
    if (window.__stokesDblclicks === undefined) {
      window.__stokesDblclicks = 0;
      addEventListener('dblclick', () => ++window.__stokesDblclicks, true);
    }
    return window.__stokesDblclicks;
    """

    def taps(self, pointer, apart_ms, across):
        """Two presses and releases of the pointer on the title, apart by that much time and that many
        pixels across; whether the notice opened."""
        page, driver = self.page, self.page.browser.driver
        page.open(bench.TESTING_PAGE.as_uri())
        page.run(self.DBLCLICKS)
        x, y = page.point("#Label9")
        time = page.run("return (performance.timeOrigin + performance.now()) / 1000") + 1
        for at, dx in ((0, 0), (apart_ms / 1000, across)):
            for kind, later in (("mousePressed", 0), ("mouseReleased", 0.04)):
                driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                    "type": kind, "x": x + dx, "y": y, "button": "left", "buttons": 1 if kind == "mousePressed" else 0,
                    "clickCount": 1, "pointerType": pointer, "timestamp": time + at + later})
        self.assertEqual(page.run(self.DBLCLICKS), 0, "the browser made a dblclick of its own")
        return page.state()["message"] is not None

    def test_a_double_tap_by_the_pages_own_rule(self):
        cases = (  # pointer, ms apart, pixels across, whether it is a double click
            ("pen", 300, 10, True),    # within a pen's reach, which is a finger's
            ("pen", 300, 30, False),   # beyond it
            ("pen", 700, 0, False),    # too slow
            ("mouse", 300, 2, True),
            ("mouse", 300, 10, False),  # beyond a mouse's reach
        )
        for pointer, apart, across, double in cases:
            with self.subTest(pointer=pointer, apart=apart, across=across):
                self.assertEqual(self.taps(pointer, apart, across), double)


if __name__ == "__main__":
    if bench.engines.name() != "chromium":
        print("these checks use Chromium's device emulation (STOKES_BROWSER=chromium): skipped", file=sys.stderr)
        sys.exit(bench.engines.SKIPPED)
    bench.main()
