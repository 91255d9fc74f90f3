#!/usr/bin/python3
"""The page in the states of the desktop's reference pictures (tests/reference/), at device pixel
ratio 1 and 2: the same pixels outside the texts, the texts in the same places (pictures.py says
how). The states are reached as the desktop's picture suite reaches them: by pointer, on the test
clock, with the ticks held and fired one by one."""


from PIL import ImageChops

import page as bench
import pictures


# Ends with true once the testing page holds its program's start (?first-frame), or with false after the time given.
HELD = """
const [timeoutMs, done] = arguments, end = performance.now() + timeoutMs;
const look = () => window.formsTesting && formsTesting.startHeld() ? done(true)
                   : performance.now() > end ? done(false) : setTimeout(look, 20);
look();
"""


class ReferencePictures(bench.PageTest):
    scale = 1

    def setUp(self):
        super().setUp()
        self.page.testing("holdTicks", True)
        self.page.testing("setClock", 36000)

    def compare(self, state):
        name = f"{state}@{self.scale}x"
        shown, textless = self.page.settled_pictures()
        problem = pictures.check(shown, textless, bench.REFERENCE / f"{name}.png", bench.OUT,
                                 f"{bench.engines.name()}-{name}", self.scale)
        if problem:
            self.fail(problem)

    def test_start(self):
        self.assertState(focused="Command1")
        self.compare("start")

    # The window that the page shows from its first paint, before its program runs, is the one that
    # the program then builds in its place: the same pixels (to a level or two of a glyph's
    # smoothing), the focus on ВКЛ.
    def test_first_frame(self):
        page = self.page
        page.browser.get(bench.TESTING_PAGE.as_uri() + "?first-frame")
        self.assertTrue(page.run_async(HELD, 30000), "the program's start was not held")
        self.assertEqual(page.run("return document.documentElement.dataset.forms || null"), "starting")
        self.assertEqual(page.run("return document.activeElement.id"), "Command1")
        first, _ = page.settled_pictures()
        page.testing("startProgram")
        self.assertTrue(page.run_async(bench.READY, 30000), "the page did not become ready")
        self.assertIsNone(page.run("return document.getElementById('forms-first-frame')"))
        shown, _ = page.settled_pictures()
        # The same pixels; WebKit on a busy machine at times smooths the edges of the same glyphs a
        # level or two of a channel apart from one paint to the next (2152 pixels of the text).
        difference = ImageChops.difference(first.convert("RGB"), shown.convert("RGB"))
        if max(high for _, high in difference.getextrema()) > 2:
            bench.OUT.mkdir(parents=True, exist_ok=True)
            first.save(bench.OUT / f"{bench.engines.name()}-first-frame@{self.scale}x.png")
            shown.save(bench.OUT / f"{bench.engines.name()}-first-frame-program@{self.scale}x.png")
            self.fail(f"the first frame differs from the program's window: {bench.OUT}")
        self.assertEqual(page.run("return document.activeElement.id"), "Command1")

    # Two clicks on the upper arrow and one on 30 degrees: D shows " 16", mark 2 moves to its place
    # for 30 degrees and diameter 16, the other options hide.
    def test_diameter_16_at_30_degrees(self):
        self.page.bar_arrow(up=True)
        self.page.bar_arrow(up=True)
        self.page.click("Option3")
        self.assertState(D=" 16", mark2=5280, selected=3, visible="--3-")
        self.compare("diameter-16-30-degrees")

    # At 20 degrees, started at ten in the morning: 400 fall ticks of 3 twips and a stopwatch tick
    # four and a half seconds later.
    def fall(self):
        self.page.click("Option2")
        self.page.click("Command1")
        self.assertState(T="36000", timers=[True, True])
        self.page.run("for (let i = 0; i < 400; ++i) if (!formsTesting.fireTick('Timer2')) throw new Error('no tick');")
        self.page.testing("setClock", 36004.5)
        self.assertTrue(self.page.testing("fireTick", "Timer1"))
        self.assertState(ball=1560 + 1200, Tim="4,5")

    def test_falling(self):
        self.fall()
        self.compare("falling")

    def test_after_reset(self):
        self.fall()
        self.page.click("Command2")
        self.page.click("Command3")
        self.assertState(Tim="0", ball=1560, selected=1, visible="1234", timers=[False, False])
        self.compare("after-reset")


class ReferencePicturesAt2(ReferencePictures):
    scale = 2


if __name__ == "__main__":
    bench.main()
