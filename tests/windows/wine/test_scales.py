#!/usr/bin/python3
"""The Windows program under Wine at a display scale above 100 % (tests/windows/wine/with-settings sets the
prefix's DPI; STOKES_EXPECT_SCALE names the scale the program must find): the window at that scale,
a press on each half of the diameter bar stepping the way that half shows, at points all over
each half, and a click on an option doing what it does at 100 % (the screen, 1280 x 800, shows the
left part of the window at 200 %)."""

import os
import sys
import unittest

import program as bench


class Scaled(bench.ProgramTest):

    def setUp(self):
        super().setUp()
        self.program.do("hold-ticks 1")
        self.program.do("clock 36000")

    def test_the_window_and_a_press_on_each_half_of_the_bar_at_the_scale(self):
        program = self.program
        expected = float(os.environ.get("STOKES_EXPECT_SCALE", "1"))
        self.assertEqual(float(program.ask("scale")), expected)
        x, y, width, height = program.rect("VScroll1")
        self.assertEqual(height, round(41 * expected), "the bar is not drawn at the scale")
        # An eighth, three eighths, five and seven eighths down the bar: two points in each half.
        for eighth, up in ((1, True), (3, True), (5, False), (7, False), (3, True), (1, True), (7, False)):
            with self.subTest(eighth=eighth):
                before = int(program.ask("value VScroll1"))
                program.click("VScroll1", dx=width // 2, dy=height * eighth // 8)
                after = min(before + 1, 16) if up else max(before - 1, 14)
                self.state_is(bar=after, focused="VScroll1")
        program.click("Option2")
        self.state_is(selected=2, visible="-2--", mark2=6360)


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
