#!/usr/bin/python3
"""The Windows program under Wine in the states of the desktop's reference pictures
(tests/reference/*@1x.png), compared as the browser page's are (tests/page/pictures.py): the
same pixels outside the texts, the texts in the same places. The texts are found by the window drawn
once more without them. The states are reached by pointer, on the test clock, with the ticks held
and fired one by one."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "page"))

import pictures  # noqa: E402
import program as bench  # noqa: E402


class ReferencePictures(bench.ProgramTest):

    def setUp(self):
        super().setUp()
        self.program.do("hold-ticks 1")
        self.program.do("clock 36000")

    def compare(self, state):
        name = f"{state}@1x"
        shown, textless = self.program.pictures()
        problem = pictures.check(shown, textless, bench.REFERENCE / f"{name}.png", bench.OUT, name)
        if problem:
            self.fail(problem)

    def test_start(self):
        self.state_is(focused="Command1")
        # Each character at its design place, the gaps even (Wine has DirectWrite, as Windows 7 on).
        self.assertEqual(self.program.ask("text-drawing"), "directwrite")
        self.compare("start")

    # Two clicks on the upper arrow and one on 30 degrees: D shows " 16", mark 2 moves to its place
    # for 30 degrees and diameter 16, the other options hide.
    def test_diameter_16_at_30_degrees(self):
        self.program.bar_arrow(up=True)
        self.state_is(bar=15)
        self.program.bar_arrow(up=True)
        self.state_is(bar=16)
        self.program.click("Option3")
        self.state_is(D=" 16", mark2=5280, selected=3, visible="--3-")
        self.compare("diameter-16-30-degrees")

    # At 20 degrees, started at ten in the morning: 400 fall ticks of 3 twips and a stopwatch tick
    # four and a half seconds later.
    def fall(self):
        self.program.click("Option2")
        self.state_is(selected=2)
        self.program.click("Command1")
        self.state_is(T="36000", timers=[True, True])
        self.program.do_all(["tick Timer2"] * 400)
        self.program.do("clock 36004.5")
        self.program.do("tick Timer1")
        self.state_is(ball=1560 + 1200, Tim="4,5")

    def test_falling(self):
        self.fall()
        self.compare("falling")

    def test_after_reset(self):
        self.fall()
        self.program.click("Command2")
        self.state_is(timers=[False, False])
        self.program.click("Command3")
        self.state_is(Tim="0", ball=1560, selected=1, visible="1234", timers=[False, False])
        self.compare("after-reset")

    # A reading longer than the display shows its start, cut at the box's edge, as the desktop's
    # display shows it (not the whole characters that fit, centred), also after the focus has been
    # in the display and left it.
    def test_a_long_reading_shows_its_start_cut_at_the_edge(self):
        program = self.program
        program.click("Command1")
        self.state_is(timers=[True, True])
        program.do("clock 36001.9")
        program.do("tick Timer1")
        self.state_is(Tim="1,8984375")
        x, y, width, height = program.rect("Tim")
        cx, cy, _, _ = program.client()
        for when in ("at the tick", "after a Tab through the display"):
            with self.subTest(when):
                if when != "at the tick":
                    program.key("Tab", 3)  # ВКЛ, ВЫКЛ, СБРОС, the display
                    self.state_is(focused="Tim")
                    program.key("Tab")
                    self.state_is(focused="Option1")
                program.pointer_away()
                box = program.settled_picture().crop((x - cx + 3, y - cy + 3, x - cx + width - 3, y - cy + height - 3))
                ink = [column for column in range(box.width)
                       if any(max(box.getpixel((column, row))) < 128 for row in range(box.height))]
                self.assertTrue(ink, "no text in the display")
                self.assertLessEqual(ink[0], 2, "the reading does not start at the box's left edge")
                self.assertEqual(ink[-1], box.width - 1, "the reading is not cut at the box's right edge")


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
