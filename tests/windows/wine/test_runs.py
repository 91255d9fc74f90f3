#!/usr/bin/python3
"""Whole runs of the Windows program under Wine as a student works it, by pointer and by keyboard
alone (through the X server, by xdotool), with the desktop's results (tests/desktop/tst_keyboard_and_mouse.cpp):
on the test clock, ticks held and fired one by one, 10 ms of the clock a fall tick. Then the
timers' own pace on a held steady clock: the ball's 20 pixels a second at 20 degrees and the
stopwatch with the clock."""

import os
import sys
import unittest

import program as bench

class Runs(bench.ProgramTest):

    def setUp(self):
        super().setUp()
        self.held_clock()

    def held_clock(self):
        self.program.do("hold-ticks 1")
        self.program.do("clock 36000")

    # Diameter 15 by the upper arrow, 20 degrees, the notice, ВКЛ, ВЫКЛ as the ball passes mark 2,
    # СБРОС: each click as the desktop answers it.
    def test_whole_run_by_pointer(self):
        before = self.state_is(D="14", selected=1, visible="1234", timers=[False, False], Tim="", T="")
        self.program.click("Label9")
        for other in ("Label1", "Label7", "D"):
            self.program.click(other, times=2)
        self.program.click("Label9", times=2)
        title, text, *buttons = self.program.open_box()
        self.assertEqual(title, bench.NOTICE_TITLE)
        notice = os.environ.get("STOKES_OWNERSHIP_NOTICE")  # the build's text, which CMake passes on
        if notice:
            self.assertEqual(text, notice)
        else:
            self.assertTrue(text, "the notice has no text")
        self.assertEqual(buttons, ["OK"])
        self.program.answer_box(bench.NOTICE_TITLE)
        bench.until(lambda: self.program.ask("box") == "none", "the notice closes")
        self.program.activate()
        # Only the double-click on the notice's label opened a box: none opens after it.
        self.assertEqual(self.program.ask("box"), "none")
        self.assertEqual({**self.program.state(), "focused": before["focused"]}, before)

        self.program.bar_arrow(up=True)
        self.state_is(D=" 15", bar=15)
        self.program.bar_arrow(up=True)
        self.state_is(bar=16)
        self.program.bar_arrow(up=False)
        self.state_is(D=" 15", bar=15, mark2=bench.MARK2_START)
        self.program.click("Option2")
        self.state_is(selected=2, visible="-2--", mark2=6360, D=" 15")
        self.program.click("Command1")
        self.state_is(T="36000", timers=[True, True], Tim="")
        ball, display = self.fall_to_mark2(6360, 2)
        self.program.click("Command2")
        self.state_is(timers=[False, False], ball=ball, Tim=display, T="36000")
        self.assertEqual(self.program.ask("tick Timer2"), "no")
        self.program.click("Command3")
        self.state_is(Tim="0", ball=bench.BALL_START, selected=1, visible="1234", timers=[False, False],
                      mark2=6360, D=" 15", T="36000")

    # Tab, Shift+Tab, the arrows, Space and Enter only, as on the desktop: the arrows move the focus
    # among the options without selecting; Tab into the group lands on the selected option.
    def test_whole_run_by_keyboard(self):
        rows = [  # option, diameter, the key that selects, mark 2
            (1, 14, "space", 5640),
            (2, 15, "Return", 6360),
            (3, 16, "KP_Enter", 5280),
            (4, 15, "space", 6000),
        ]
        key = self.program.key
        for option, diameter, select, mark2 in rows:
            with self.subTest(option=option, diameter=diameter):
                if option > 1:
                    self.restart()
                    self.held_clock()
                self.state_is(focused="Command1")
                key("Tab", 5)
                self.state_is(focused="VScroll1")
                key("Up", diameter - 14)
                self.state_is(bar=diameter, D=" %d" % diameter if diameter != 14 else "14")

                key("shift+Tab")
                self.state_is(focused="Option1")
                key("Right", option - 1)
                self.state_is(focused=f"Option{option}", selected=1, visible="1234")  # moved, not selected
                key("Tab")
                self.state_is(focused="VScroll1")
                key("shift+Tab")
                self.state_is(focused="Option1")  # back into the group: on the selected option
                key("Left")
                self.state_is(focused="Option4")  # the arrows go round
                key("Right", option)
                self.state_is(focused=f"Option{option}")

                key(select)
                visible = "".join(str(n) if n == option else "-" for n in range(1, 5))
                self.state_is(selected=option, visible=visible, mark2=mark2)

                key("Tab", 2)
                self.state_is(focused="Command1")
                key("Return")
                self.state_is(timers=[True, True], T="36000")
                ball, display = self.fall_to_mark2(mark2, option)
                key("Tab")
                self.state_is(focused="Command2")
                key("KP_Enter")
                self.state_is(timers=[False, False], ball=ball, Tim=display)

                key("Tab")
                self.state_is(focused="Command3")
                key("space")
                self.state_is(ball=bench.BALL_START, selected=1, visible="1234", Tim="0", mark2=mark2)
                key("Tab", 2)
                self.state_is(focused="Option1")  # the selected option after the reset


class OwnPace(bench.ProgramTest):
    """The timers' own ticks, on a steady clock that the test moves 10 ms at a time."""

    def test_ball_20_pixels_a_second_at_20_degrees_and_the_stopwatch_with_the_clock(self):
        program = self.program
        program.do("steady 0")
        program.click("Option2")
        self.state_is(selected=2)
        program.pointer_away()
        start_row = bench.ball_row(program.settled_picture())
        program.click("Command1")
        self.state_is(T="36000", timers=[True, True])
        for ms in range(10, 1001, 10):
            program.do(f"steady {ms}")
            bench.until(lambda: program.ask("ticks Timer2") == str(ms // 10), f"the fall tick due at {ms} ms")
            if ms % 100 == 0:
                bench.until(lambda: program.ask("ticks Timer1") == str(ms // 100), f"the stopwatch tick due at {ms} ms")
            if ms == 500:
                self.state_is(Tim="0,5", ball=bench.BALL_START + 150)
        # One fall tick each 10 ms of the clock and one stopwatch tick each 100 ms, none besides.
        self.assertEqual((program.ask("ticks Timer2"), program.ask("ticks Timer1")), ("100", "10"))
        self.state_is(Tim="1", ball=bench.BALL_START + 300, T="36000")
        program.pointer_away()
        self.assertEqual(bench.ball_row(program.settled_picture()) - start_row, 20,
                         "the ball is not drawn 20 pixels lower after 1 s")


class WindowManaged(bench.ProgramTest):
    """The window manager's own restore and maximize: a double click on its title bar."""

    LAYOUT = (7755 // 15, 6660 // 15)  # the layout's client area, 7755 x 6660 twips, in pixels

    def test_restored_the_layouts_size_and_maximized_again_the_screens(self):
        program = self.program
        maximized = program.client()
        x, y, width, _ = maximized
        program.click_at(x + width // 2, y - 8, times=2)  # on the title bar, above the client area
        restored = bench.until(lambda: (area := program.client())[2:] == self.LAYOUT and area,
                               "the window restored has the layout's size")
        program.click_at(restored[0] + restored[2] // 2, restored[1] - 8, times=2)
        bench.until(lambda: program.client() == maximized, "the window maximized again has the screen's size")


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
