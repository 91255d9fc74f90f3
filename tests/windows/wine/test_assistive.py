#!/usr/bin/python3
"""The Windows program under Wine worked as assistive tools work it, and what its input leaves
alone: a whole run by the messages that Windows' accessibility proxies, voice control and test
tools send (BM_CLICK to the buttons and options, WM_VSCROLL for the bar), the bar's position read as
UI Automation reads it, MSAA's default action where Wine answers it; the window behind the open
notice taking nothing; Enter and Space held on a button pressing it once; the held half of the bar
pausing while the pointer is off it; the system's timer resolution raised only while a timer runs."""

import sys
import unittest

import program as bench
from expected import BALL_START, MARK2_START  # program puts tests/page on the path


class Assistive(bench.ProgramTest):

    def setUp(self):
        super().setUp()
        self.program.do("hold-ticks 1")
        self.program.do("clock 36000")

    def bar_reads(self, value):
        """The bar's position, minimum and maximum, as UI Automation's range value reads them: its
        value, the right way round."""
        self.assertEqual(self.program.ask("scroll-info VScroll1"), f"{value} 14 16")

    # Every step of a run by BM_CLICK and the bar's scroll messages alone, with the desktop's results.
    def test_whole_run_by_the_messages_of_assistive_tools(self):
        program = self.program
        self.state_is(D="14", selected=1, visible="1234", timers=[False, False], focused="Command1")
        self.bar_reads(14)
        program.do("scroll-line-up VScroll1")  # the upper arrow's press
        self.state_is(D=" 15", bar=15)
        self.bar_reads(15)
        program.do("scroll-top VScroll1")
        self.state_is(D=" 16", bar=16)
        program.do("scroll-page-down VScroll1")
        self.state_is(D=" 15", bar=15)
        program.do("scroll-position-16 VScroll1")  # a range value set
        self.state_is(D=" 16", bar=16)
        self.bar_reads(16)
        program.do("scroll-position-15 VScroll1")
        self.state_is(D=" 15", bar=15, mark2=MARK2_START)

        program.do("bm-click Option2")  # selected, then its click: mark 2 and the lock-out
        self.state_is(selected=2, visible="-2--", mark2=6360, D=" 15", focused="Option2")
        program.do("bm-click Option3")  # hidden: no tool can press it
        program.do("bm-click Command1")
        self.state_is(T="36000", timers=[True, True], focused="Command1", selected=2, visible="-2--")
        ball, display = self.fall_to_mark2(6360, 2)
        program.do("bm-click Command2")
        self.state_is(timers=[False, False], ball=ball, Tim=display, focused="Command2")
        program.do("bm-click Command3")
        self.state_is(Tim="0", ball=BALL_START, selected=1, visible="1234", timers=[False, False], mark2=6360, D=" 15")

    # Wine's MSAA gives the standard classes no default action (E_NOTIMPL); Windows' proxies send
    # BM_CLICK for it, as above. Where the default action answers, it is a click.
    def test_msaa_default_action_is_a_click_where_the_system_answers_it(self):
        answer = self.program.ask("default-action Option2")
        if answer == "ok":
            self.state_is(selected=2, visible="-2--")
        else:
            self.assertEqual(answer, "0x80004001", "not Wine's E_NOTIMPL")
            self.state_is(selected=1, visible="1234")

    # The notice is modal: neither the pointer nor a tool's messages reach the window behind it.
    def test_the_window_behind_the_open_notice_takes_nothing(self):
        program = self.program
        program.click("Label9", times=2)
        self.assertEqual(program.open_box()[0], bench.NOTICE_TITLE)
        before = program.state()
        for control in ("Command1", "Option2", "Option4"):
            program.click(control)
        program.bar_arrow(up=True)
        program.do("bm-click Command1")
        program.do("bm-click Option3")
        program.do("scroll-line-up VScroll1")
        program.click("Label9", times=2)
        self.assertEqual(program.ask("ping"), "pong")  # what was sent before it has been handled
        self.assertEqual(program.state(), before)
        self.assertEqual(program.ask("box").split("\t")[0], bench.NOTICE_TITLE)
        program.answer_box(bench.NOTICE_TITLE)
        bench.until(lambda: program.ask("box") == "none", "the notice closes")
        self.assertEqual({**program.state(), "focused": before["focused"]}, before)


class HeldInput(bench.ProgramTest):

    def setUp(self):
        super().setUp()
        self.program.do("hold-ticks 1")
        self.program.do("clock 36000")

    # The keys held down: the X server sends the key again and again, which Windows marks as a
    # repeat. The start step runs once, at the first press (Enter) or at the release (Space), not
    # again with the clock moved on.
    def test_enter_and_space_held_on_a_button_press_it_once(self):
        program = self.program
        self.state_is(focused="Command1")
        bench.xdotool("keydown", "Return")
        self.state_is(T="36000", timers=[True, True])
        for second in (36001, 36002, 36003):
            program.do(f"clock {second}")
            bench.xdotool("keydown", "Return")
        bench.xdotool("keyup", "Return")
        self.assertEqual(program.ask("ping"), "pong")
        self.state_is(T="36000", timers=[True, True])

        self.restart()
        program = self.program
        program.do("hold-ticks 1")
        program.do("clock 36000")
        self.state_is(focused="Command1")
        bench.xdotool("keydown", "space")
        for second in (36001, 36002, 36003):
            program.do(f"clock {second}")
            bench.xdotool("keydown", "space")
        self.assertEqual(program.ask("ping"), "pong")
        self.state_is(timers=[False, False], T="")  # held: not pressed yet
        bench.xdotool("keyup", "space")
        self.state_is(T="36003", timers=[True, True])

    # Off the half that was pressed, the half shows raised and its repeat steps nothing; back on it,
    # the repeat goes on; let go, it rests.
    def test_the_held_half_pauses_while_the_pointer_is_off_it(self):
        program = self.program
        x, y, width, height = program.rect("VScroll1")
        upper, lower = (x + width // 2, y + height // 4), (x + width // 2, y + height - height // 4)
        bench.xdotool("mousemove", *upper, "mousedown", 1)
        self.state_is(bar=15)
        bench.until(lambda: program.ask("held VScroll1") == "1", "the upper half held")
        for away in (lower, (x + width + 40, y + height // 4)):
            bench.xdotool("mousemove", *away)
            bench.until(lambda: program.ask("held VScroll1") == "1 away", "the pointer off the held half")
            program.do("repeat-bar")
            self.state_is(bar=15)
        bench.xdotool("mousemove", *upper)
        bench.until(lambda: program.ask("held VScroll1") == "1", "the pointer back on the held half")
        program.do("repeat-bar")
        self.state_is(bar=16, D=" 16")
        bench.xdotool("mouseup", 1)
        bench.until(lambda: program.ask("held VScroll1") == "0", "the half let go")
        self.assertEqual(program.ask("repeat-bar"), "no")

    def test_the_timer_resolution_is_raised_only_while_a_timer_runs(self):
        program = self.program
        self.assertEqual(program.ask("resolution"), "system")
        program.click("Command1")
        self.state_is(timers=[True, True])
        self.assertEqual(program.ask("resolution"), "raised")
        program.click("Command2")
        self.state_is(timers=[False, False])
        bench.until(lambda: program.ask("resolution") == "system", "the resolution given back once the timers stop")


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
