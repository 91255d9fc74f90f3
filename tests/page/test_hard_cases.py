#!/usr/bin/python3
"""The page under what a new user does to it: a huge paste into the display, memory that runs out
(in a handler, and emscripten's own abort), the key-up of a press that never comes, presses on what
takes no focus, and the texts of the dialogs: the notice's heading and message, Tab kept inside a
modal dialog, the end of the program said on the page after a run-time error; and every kind of
control hidden and shown."""

import html.parser
import os

from selenium.webdriver.common.keys import Keys

import page as bench

LIMIT = 32767  # a text box's limit, the desktop toolkit's
OUT_OF_MEMORY = "Ошибка выполнения: недостаточно памяти."
RESERVE = 64 * 1024  # the memory that the runtime keeps back for the end of a program out of it

DIALOG = """
const dialog = document.getElementById(arguments[0]);
const part = (attribute) => document.getElementById(dialog.getAttribute(attribute));
return {open: dialog.open, modal: dialog.matches(':modal'), role: dialog.getAttribute('role'),
        heading: part('aria-labelledby').textContent, message: part('aria-describedby').textContent,
        focused: document.activeElement.textContent};
"""

ENDED = """
const ended = document.getElementById('forms-ended');
return ended.checkVisibility() ? ended.innerText : null;
"""


class Title(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.inside, self.text = False, ""

    def handle_starttag(self, tag, attributes):
        self.inside = tag == "title"

    def handle_endtag(self, tag):
        self.inside = False

    def handle_data(self, data):
        if self.inside:
            self.text += data


class HardCases(bench.PageTest):

    def setUp(self):
        super().setUp()
        self.page.testing("holdTicks", True)
        self.page.testing("setClock", 36000)

    def assertEnded(self, keys=False):
        """The end is said; the reload's key is named once the page has had a key (a headless browser
        has no mouse that would tell of a keyboard)."""
        ended = self.page.run(ENDED)
        self.assertIsNotNone(ended, "the page does not say that the program has ended (#forms-ended)")
        self.assertIn("Программа завершена", ended)
        self.assertIn("перезагрузите страницу кнопкой обновления браузера" + (" или клавишей F5." if keys else ""), ended)

    def test_a_huge_paste_into_the_display_is_cut_to_the_limit_and_reset_works(self):
        for running in (False, True):
            with self.subTest(running=running):
                self.setUp()
                if running:
                    self.page.click("Command1")
                self.page.paste("Tim", "7" * 3_000_000)
                self.assertEqual(self.page.run("return document.getElementById('Tim').value"), "7" * LIMIT)
                self.page.click("Command3")
                self.assertState(Tim="0", ball=bench.BALL_START, timers=[False, False], visible="1234",
                                 error=None, exitStatus=None, ready="ready")

    def test_running_out_of_memory_is_a_run_time_error(self):
        cases = [  # how the memory runs out
            ("in a handler", lambda: (self.page.testing("exhaustMemory", 0), self.page.click("Command3"))),
            ("emscripten's abort", lambda: self.page.testing("abortOutOfMemory")),
        ]
        for name, run_out in cases:
            with self.subTest(name):
                self.setUp()
                self.page.testing("useTestClock")
                self.page.click("Command1")
                self.page.paste("Tim", "7" * LIMIT)
                in_use = self.page.testing("memoryInUse")
                run_out()
                dialog = self.page.run(DIALOG, "forms-error")
                self.assertEqual((dialog["open"], dialog["modal"], dialog["message"]), (True, True, OUT_OF_MEMORY))
                self.assertEqual(self.page.run("return document.documentElement.dataset.forms"), "stopped")
                self.assertEnded()
                if name == "in a handler":
                    self.page.testing("releaseMemory")
                    # All is free again but for what was in use before, less the runtime's reserve
                    # for this end: the copies of the display's text were freed as the error left.
                    self.assertLessEqual(self.page.testing("memoryInUse"), in_use - RESERVE + 64, "memory left behind")
                    self.assertEqual(self.page.testing("exitStatus"), 1)
                    self.assertFalse(self.page.testing("timerEnabled", "Timer2"))
                else:
                    # No C++ runs any more: the page's own timers are what must have stopped.
                    self.assertEqual(self.page.run("return Module.formsTimers.size"), 0)

    def test_the_page_says_the_program_has_ended_after_a_run_time_error(self):
        self.assertIsNone(self.page.run(ENDED))
        self.page.testing("failPropertyStep", 1)
        self.page.click("Command1")
        self.page.key(Keys.RETURN)  # OK
        self.assertFalse(self.page.run("return document.getElementById('forms-error').open"))
        self.assertEnded(keys=True)

    def test_a_press_whose_key_up_is_lost_ends_with_the_focus(self):
        page = self.page
        pressed = "return [...document.querySelectorAll('.held, .upper-held, .lower-held')].map(e => e.id)"

        # Space down on ВКЛ, the notice opened by a double-click on the title, Space up, OK.
        self.assertState(focused="Command1")
        page.key_down(Keys.SPACE)
        self.assertEqual(page.run(pressed), ["Command1"])
        page.double_click("Label9")
        page.key_up(Keys.SPACE)
        page.click_selector("#forms-message button")
        self.assertEqual(page.run(pressed), [])
        self.assertState(timers=[False, False], T="")
        # A later Space elsewhere presses that control alone.
        page.run("document.getElementById('Command3').focus()")
        page.key_down(Keys.SPACE)
        self.assertEqual(page.run(pressed), ["Command3"])
        page.key_up(Keys.SPACE)
        self.assertEqual(page.run(pressed), [])

        # The window left while Space or the pointer holds a control: let go, nothing clicked.
        for lost in ("window.dispatchEvent(new Event('blur'))",
                     "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                     "document.dispatchEvent(new Event('visibilitychange'));"):
            with self.subTest(lost=lost):
                self.setUp()
                page.testing("useTestClock")
                page.key_down(Keys.SPACE)
                page.run(lost)
                page.key_up(Keys.SPACE)
                self.assertEqual(page.run(pressed), [])
                self.assertState(timers=[False, False], T="")
                page.testing("watchBarRepeats")
                page.hold_bar_arrow(up=True)
                self.assertEqual(page.run(pressed), ["VScroll1"])
                page.run(lost)
                page.testing("advance", 2000)
                self.assertEqual(page.run(pressed), [])
                self.assertEqual(page.testing("barRepeats"), [], "the bar repeats after the window was left")
                page.release_pointer()
                self.assertState(bar="15")

    def test_a_press_on_a_label_a_frame_or_a_shape_leaves_the_focus_where_it_was(self):
        for focused in ("Command1", "VScroll1", "Tim"):
            for target in ("Label9", "D", "Label7", "Frame1", "Frame3", "Shape4", "Shape1"):
                with self.subTest(focused=focused, target=target):
                    self.page.run(f"document.getElementById('{focused}').focus()")
                    self.page.press_corner(target)
                    self.assertState(focused=focused, message=None, error=None)

    def test_the_notice_and_the_error_box_keep_their_heading_message_and_focus(self):
        page = self.page
        page.double_click("Label9")
        notice = page.run(DIALOG, "forms-message")
        self.assertEqual(notice, {"open": True, "modal": True, "role": "alertdialog", "heading": "Прудупреждение",
                                  "message": notice["message"], "focused": "OK"})
        self.assertIn(os.environ.get("STOKES_OWNERSHIP_NOTICE", ""), notice["message"])
        self.assertNotIn("Прудупреждение", notice["message"])
        for key, shift in ((Keys.TAB, False), (Keys.TAB, True), (Keys.TAB, False)):
            page.key(key, shift=shift)
            self.assertEqual(page.run(DIALOG, "forms-message")["focused"], "OK", "Tab left the notice")
        page.key(Keys.RETURN)
        self.assertState(message=None, focused="Command1")

        page.testing("failPropertyStep", 5)
        page.click("Command1")
        error = page.run(DIALOG, "forms-error")
        self.assertEqual((error["role"], error["heading"], error["focused"]), ("alertdialog", "Ошибка выполнения", "OK"))
        self.assertIn("«T»", error["message"])
        page.key(Keys.TAB)
        self.assertEqual(page.run(DIALOG, "forms-error")["focused"], "OK", "Tab left the error box")

    # Every kind of control hides and shows the same way, whether the layout hid it at start (the
    # start time T) or a step hides it later; a hidden frame hides what it holds.
    def test_every_kind_of_control_hides_and_shows(self):
        seen = "return arguments[0].map(id => document.getElementById(id).checkVisibility({visibilityProperty: true}))"
        self.assertEqual(self.page.run(seen, ["T"]), [False])
        kinds = ["T", "Tim", "Command1", "Option2", "VScroll1", "D", "Label9", "Frame3", "Shape4", "Line2"]
        for hidden in kinds:
            with self.subTest(hidden=hidden):
                self.assertTrue(self.page.testing("setVisible", hidden, True))
                self.assertEqual(self.page.run(seen, kinds), [True] * len(kinds))
                self.assertTrue(self.page.testing("setVisible", hidden, False))
                self.assertEqual(self.page.run(seen, kinds), [name != hidden for name in kinds])
                self.assertTrue(self.page.testing("setVisible", hidden, True))
        self.page.testing("setVisible", "Frame1", False)
        self.assertEqual(self.page.run(seen, ["Frame1", "Tim", "Command1", "Label1", "T"]), [False, False, False, False, True])
        self.page.testing("setVisible", "Frame1", True)
        self.assertEqual(self.page.run(seen, ["Frame1", "Tim", "Command1", "Label1"]), [True] * 4)

    def test_the_file_holds_the_windows_caption_as_its_title(self):
        for file in (bench.TESTING_PAGE, bench.SHIPPED_PAGE):
            with self.subTest(file.name):
                title = Title()
                title.feed(file.read_text(encoding="utf-8")[:4096])
                self.assertEqual(title.text, self.page.run("return document.title"))
                self.assertEqual(title.text, "МЕТОД СТОКСА")


if __name__ == "__main__":
    bench.main()
