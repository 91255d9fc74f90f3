#!/usr/bin/python3
"""Whole runs of the page as a student works it, by pointer and by keyboard alone, with the
desktop's results (tests/desktop/tst_keyboard_and_mouse.cpp); and the run-time error path: a property step
made to fail shows its message, and nothing reacts after it. On the test clock, ticks held and fired
one by one, 10 ms of the clock a fall tick."""

import os

from selenium.webdriver.common.keys import Keys

import page as bench
from expected import expected_fall

class Runs(bench.PageTest):

    def setUp(self):
        super().setUp()
        self.page.testing("holdTicks", True)
        self.page.testing("setClock", 36000)

    def fall_to_mark2(self, mark2, option):
        ticks, ball, display = expected_fall(mark2, option)
        self.assertEqual(self.page.fall_to_mark2(36000.0), ticks)
        return ball, display

    # Diameter 15 by the upper arrow, 20 degrees, the notice, ВКЛ, ВЫКЛ as the ball passes mark 2,
    # СБРОС: each click as the desktop answers it.
    def test_whole_run_by_pointer(self):
        before = self.assertState(D="14", selected=1, visible="1234", timers=[False, False], Tim="", T="")
        self.page.click("Label9")
        self.assertState(message=None)
        for other in ("Label1", "Label7", "D", "Frame1", "Frame3"):
            self.page.double_click(other, corner=True)
            self.assertState(message=None)
        self.page.double_click("Label9")
        state = self.page.state()
        self.assertIsNotNone(state["message"], "no notice (#forms-message) is open")
        self.assertIn("Прудупреждение", state["message"])
        self.assertIn(os.environ.get("STOKES_OWNERSHIP_NOTICE", ""), state["message"])
        self.assertTrue(self.page.run("return document.getElementById('forms-message').matches(':modal')"))
        buttons = self.page.run("return [...document.querySelectorAll('#forms-message button')].map(b => b.textContent.trim())")
        self.assertEqual(buttons, ["OK"])
        self.page.click_selector("#forms-message button")
        self.assertEqual(self.page.state(), {**before, "focused": self.page.state()["focused"]})

        self.page.bar_arrow(up=True)
        self.assertState(D=" 15", bar="15")
        self.page.bar_arrow(up=True)
        self.page.bar_arrow(up=False)
        self.assertState(D=" 15", bar="15", mark2=bench.MARK2_START)
        self.page.click("Option2")
        self.assertState(selected=2, visible="-2--", mark2=6360, D=" 15")
        self.page.click("Command1")
        self.assertState(T="36000", timers=[True, True], Tim="")
        ball, display = self.fall_to_mark2(6360, 2)
        self.page.click("Command2")
        self.assertState(timers=[False, False], ball=ball, Tim=display, T="36000")
        self.assertFalse(self.page.testing("fireTick", "Timer2"))
        self.page.click("Command3")
        self.assertState(Tim="0", ball=bench.BALL_START, selected=1, visible="1234", timers=[False, False],
                         mark2=6360, D=" 15", T="36000")

    # Tab, Shift+Tab, the arrows, Space and Enter only, as on the desktop: the arrows move the focus
    # among the options without selecting; Tab into the group lands on the selected option.
    def test_whole_run_by_keyboard(self):
        rows = [  # option, diameter, the key that selects, mark 2
            (1, 14, Keys.SPACE, 5640),
            (2, 15, Keys.RETURN, 6360),
            (3, 16, Keys.ENTER, 5280),  # the keypad's Enter
            (4, 15, Keys.SPACE, 6000),
        ]
        key = self.page.key
        for option, diameter, select, mark2 in rows:
            with self.subTest(option=option, diameter=diameter):
                self.setUp()
                self.assertState(focused="Command1")
                key(Keys.TAB, 5)
                self.assertState(focused="VScroll1")
                key(Keys.UP, diameter - 14)
                self.assertState(bar=str(diameter), D=" %d" % diameter if diameter != 14 else "14")

                key(Keys.TAB, shift=True)
                self.assertState(focused="Option1")
                key(Keys.RIGHT, option - 1)
                self.assertState(focused=f"Option{option}", selected=1, visible="1234")  # moved, not selected
                key(Keys.TAB)
                key(Keys.TAB, shift=True)
                self.assertState(focused="Option1")  # back into the group: on the selected option
                key(Keys.LEFT)
                self.assertState(focused="Option4")  # the arrows go round
                key(Keys.RIGHT, option)
                self.assertState(focused=f"Option{option}")

                key(select)
                visible = "".join(str(n) if n == option else "-" for n in range(1, 5))
                self.assertState(selected=option, visible=visible, mark2=mark2)

                key(Keys.TAB, 2)
                self.assertState(focused="Command1")
                key(Keys.RETURN)
                self.assertState(timers=[True, True], T="36000")
                ball, display = self.fall_to_mark2(mark2, option)
                key(Keys.TAB)
                self.assertState(focused="Command2")
                key(Keys.ENTER)
                self.assertState(timers=[False, False], ball=ball, Tim=display)

                key(Keys.TAB)
                self.assertState(focused="Command3")
                key(Keys.SPACE)
                self.assertState(ball=bench.BALL_START, selected=1, visible="1234", Tim="0", mark2=mark2)
                key(Keys.TAB, 2)
                self.assertState(focused="Option1")  # the selected option after the reset

    # The diameter bar's keys: the arrows and the page keys step it, Home is 16 and End 14, and no
    # key takes it past an end.
    def test_diameter_bar_keys(self):
        self.page.key(Keys.TAB, 5)
        self.assertState(focused="VScroll1", bar="14", D="14")
        for key, bar in ((Keys.HOME, 16), (Keys.PAGE_DOWN, 15), (Keys.DOWN, 14), (Keys.DOWN, 14), (Keys.PAGE_UP, 15),
                         (Keys.UP, 16), (Keys.PAGE_UP, 16), (Keys.END, 14)):
            with self.subTest(key=repr(key), bar=bar):
                self.page.key(key)
                self.assertState(focused="VScroll1", bar=str(bar), D=f" {bar}", mark2=bench.MARK2_START)

    # The wheel over the diameter bar: a notch a step, up raises, no notch past an end; over another
    # control it leaves the bar alone.
    def test_diameter_bar_wheel(self):
        for name, notches, bar in (("VScroll1", -1, 15), ("VScroll1", -2, 16), ("VScroll1", 1, 15),
                                   ("VScroll1", 3, 14), ("Frame1", -1, 14), ("D", -1, 14), ("VScroll1", -1, 15)):
            with self.subTest(over=name, notches=notches):
                self.page.wheel(name, notches)
                self.assertState(bar=str(bar), D=f" {bar}", mark2=bench.MARK2_START)

    # A click that no pointer made, as an assistive tool's press, is a click that moves the focus to
    # what it pressed, as on the other backends.
    def test_assistive_press_moves_the_focus(self):
        self.page.run("document.getElementById('Command3').click()")
        self.assertState(focused="Command3", Tim="0", timers=[False, False])
        self.page.run("document.getElementById('Option3').click()")
        self.assertState(focused="Option3", selected=3, visible="--3-")
        self.page.run("document.getElementById('Command1').click()")
        self.assertState(focused="Command1", T="36000", timers=[True, True])

    # The wheel's deltas are added up in notches, in each of its modes: a touchpad's small pixel
    # deltas step as often as a mouse's notches of the same length, three lines or a page make a
    # notch, and a turn the other way starts the count anew.
    def test_wheel_deltas_add_up_in_notches(self):
        cases = (  # the deltaY of each event (down positive), its deltaMode, the bar after them
            ("a touchpad's twelve small turns up", [-10] * 12, 0, 15),
            ("eleven of them, short of a notch", [-10] * 11, 0, 15),
            ("and one more", [-10], 0, 16),
            ("a notch and a half down in pixels", [180], 0, 15),
            ("a turn back up starts anew", [-60, -60], 0, 16),
            ("three lines down", [1, 1, 1], 1, 15),
            ("a page down", [1], 2, 14),
        )
        for what, deltas, mode, bar in cases:
            with self.subTest(what):
                self.page.run("""const [deltas, mode] = arguments, bar = document.getElementById('VScroll1');
                    for (const deltaY of deltas)
                      bar.dispatchEvent(new WheelEvent('wheel', {deltaY, deltaMode: mode, bubbles: true, cancelable: true}));""",
                              deltas, mode)
                self.assertState(bar=str(bar), D=f" {bar}")

    # A failing property step ends its handler there: the steps before it stay done, the error
    # dialog shows the message that names the control, its kind and the property, the timers stop,
    # and no click, double-click, key or tick reaches a handler any more.
    def test_run_time_error(self):
        cases = [  # what leads up to the event, the event, the failing step, its words, what it left
            ("start step at T", lambda: None, lambda: self.page.click("Command1"), 5,
             ["«T»", "текстовое поле", "Text"], dict(visible="1---", T="", timers=[False, False])),
            ("fall tick at its move", lambda: (self.page.click("Option4"), self.page.click("Command1")),
             lambda: self.page.testing("fireTick", "Timer2"), 6,
             ["«Shape4»", "фигура", "Top"], dict(ball=bench.BALL_START, timers=[False, False], T="36000")),
            ("diameter at D", lambda: None, lambda: self.page.bar_arrow(up=True), 2,
             ["«D»", "надпись", "Caption"], dict(D="14", bar="15")),
        ]
        for name, before, event, failing, words, left in cases:
            with self.subTest(name):
                self.setUp()
                before()
                self.page.testing("failPropertyStep", failing)
                event()
                state = self.assertState(exitStatus=1, ready="stopped", **left)
                self.assertIsNotNone(state["error"], "no error dialog (#forms-error) is open")
                for word in words:
                    self.assertIn(word, state["error"])
                self.assertTrue(self.page.run("return document.getElementById('forms-error').matches(':modal')"),
                                "the error dialog is not modal")

                # Nothing reacts any more once the dialog is closed, whatever is tried.
                self.page.key(Keys.ESCAPE)
                self.page.run("document.getElementById('forms-error').close()")
                self.page.testing("failPropertyStep", 0)
                stopped = self.page.state()
                for button in ("Command1", "Command2", "Command3", "Option3"):
                    self.page.click(button)
                self.page.bar_arrow(up=True)
                self.page.double_click("Label9")
                self.page.run("document.getElementById('Command1').focus()")
                self.page.key(Keys.RETURN)
                self.assertFalse(self.page.testing("fireTick", "Timer1"))
                self.assertFalse(self.page.testing("fireTick", "Timer2"))
                after = self.page.state()
                after.pop("focused"), stopped.pop("focused")
                self.assertEqual(after, stopped, "the page changed after the run-time error")


if __name__ == "__main__":
    bench.main()
