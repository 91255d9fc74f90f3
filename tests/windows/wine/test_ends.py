#!/usr/bin/python3
"""How the Windows program ends under Wine: a run-time error (a property step made to fail by the
testing build's switch) shows its box, which names the control, its kind and the property, with the
steps before it done and the timers stopped, and OK on it ends the program with status 1; and the
shipped program closed by the window manager, at rest or while the ball falls, ends with status 0
having written no file."""

import os
import pathlib
import sys
import tempfile
import unittest

import program as bench

ERROR_TITLE = "Ошибка выполнения"


class RunTimeError(bench.ProgramTest):

    def test_a_failing_step_shows_its_error_and_ends_with_status_1(self):
        program = lambda: self.program  # noqa: E731 (the program is started anew for each case)
        cases = [  # what leads up to the event, the event, the failing step, its words, what it left
            ("start step at T", lambda: None, lambda: program().click("Command1"), 5,
             ["«T»", "текстовое поле", "Text"], dict(visible="1---", T="", timers=[False, False])),
            # The fall tick comes by the timer itself, as the steady clock reaches it.
            ("fall tick at its move", lambda: (program().click("Option4"), self.state_is(selected=4),
                                               program().click("Command1"), self.state_is(timers=[True, True])),
             lambda: program().do("steady 10"), 6,
             ["«Shape4»", "фигура", "Top"], dict(ball=bench.BALL_START, timers=[False, False], T="36000")),
            ("diameter at D", lambda: None, lambda: program().bar_arrow(up=True), 2,
             ["«D»", "надпись", "Caption"], dict(D="14", bar=15)),
        ]
        for n, (name, before, event, failing, words, left) in enumerate(cases):
            with self.subTest(name):
                if n:
                    self.restart()
                self.program.do("clock 36000")
                self.program.do("steady 0")
                before()
                self.program.do(f"fail-step {failing}")
                event()
                title, text, *buttons = self.program.open_box()
                self.assertEqual((title, buttons), (ERROR_TITLE, ["OK"]))
                for word in words:
                    self.assertIn(word, text)
                self.state_is(status=1, **left)
                self.program.answer_box(ERROR_TITLE)
                self.assertEqual(self.program.wait(), 1)


def files(folder):
    """Every file under a folder, with its size and time of change."""
    return {(str(path), path.stat().st_size, path.stat().st_mtime_ns) for path in pathlib.Path(folder).rglob("*")
            if path.is_file()}


class Close(unittest.TestCase):
    """The shipped program, which reads no switch: closed as a student closes it, in a folder of its
    own, where it writes nothing, nor anywhere on the prefix's drive C."""

    def start(self):
        self.folder = tempfile.TemporaryDirectory(prefix="stokes-wine-")
        self.addCleanup(self.folder.cleanup)
        self.drive = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c"
        self.before = files(self.drive), files(self.folder.name)
        self.program = bench.Program(bench.SHIPPED_PROGRAM, testing=False, cwd=self.folder.name)
        self.addCleanup(lambda: self.program.end())
        return self.program

    def assertWroteNothing(self):
        self.assertEqual((files(self.drive), files(self.folder.name)), self.before)

    def test_closed_at_rest_ends_with_status_0(self):
        program = self.start()
        program.settled_picture()
        self.assertEqual(program.close(), 0)
        self.assertWroteNothing()

    def test_closed_while_the_ball_falls_ends_with_status_0(self):
        program = self.start()
        # Once the window is drawn, with the focus on ВКЛ, Space starts the fall.
        still = bench.ball_row(program.settled_picture())
        program.activate()
        program.key("space")
        bench.until(lambda: bench.ball_row(program.picture()) > still, "the ball falls")
        self.assertEqual(program.close(), 0)
        self.assertWroteNothing()


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
