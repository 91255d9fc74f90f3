#!/usr/bin/python3
"""The page in a viewport smaller than the window, in every engine: a netbook's browser (1024 x
496, too low for the window) and a small window at ratio 2 (600 x 400, too narrow for it): the
whole window at the largest scale that fits, every control inside the viewport, and a whole run by
pointer on the scaled window, the diameter bar's halves hit where they are drawn. On the test
clock, ticks held and fired one by one."""

import page as bench
from test_runs import expected_fall
from test_touch_and_fit import LAYOUT


class SmallScreen(bench.PageTest):

    viewport = (1024, 496)

    @classmethod
    def setUpClass(cls):
        if not cls.page_file.is_file():
            raise FileNotFoundError(f"{cls.page_file} is missing: make web builds it")
        cls.browser = bench.engines.start(cls.viewport, cls.scale)
        cls.page = bench.Page(cls.browser)

    def setUp(self):
        super().setUp()
        self.page.testing("holdTicks", True)
        self.page.testing("setClock", 36000)

    def test_whole_window_and_a_run_by_pointer(self):
        page = self.page
        layout = page.run(LAYOUT)
        width, height = layout["viewport"]
        self.assertEqual([width, height], list(self.viewport))
        fits = min(1, width / layout["extent"][0], height / layout["extent"][1])
        self.assertLess(fits, 1)
        self.assertAlmostEqual(layout["scale"], fits, places=3, msg=str(layout))
        self.assertEqual(layout["pixels"], "2x" if self.scale * fits >= 1.5 else "1x")
        for name, (left, top, right, bottom) in layout["boxes"].items():
            self.assertTrue(left >= -0.01 and top >= -0.01 and right <= width + 0.01 and bottom <= height + 0.01,
                            f"{name} at {left:.1f},{top:.1f} .. {right:.1f},{bottom:.1f} is outside the viewport")

        page.bar_arrow(up=True)
        page.bar_arrow(up=True)
        page.bar_arrow(up=False)
        state = page.state()
        self.assertEqual((state["D"], state["bar"]), (" 15", "15"))
        page.click("Option2")
        state = page.state()
        self.assertEqual((state["selected"], state["visible"]), (2, "-2--"))
        page.click("Command1")
        self.assertEqual(page.state()["timers"], [True, True])
        ticks, ball, display = expected_fall(state["mark2"], 2)
        self.assertEqual(page.fall_to_mark2(36000.0), ticks)
        page.click("Command2")
        state = page.state()
        self.assertEqual((state["timers"], state["ball"], state["Tim"]), ([False, False], ball, display))
        page.click("Command3")
        state = page.state()
        self.assertEqual((state["Tim"], state["ball"], state["visible"]), ("0", bench.BALL_START, "1234"))
        page.double_click("Label9")
        self.assertIsNotNone(page.state()["message"], "no notice after a double click on the title")


class SmallScreenAt2(SmallScreen):
    viewport = (600, 400)
    scale = 2


if __name__ == "__main__":
    bench.main()
