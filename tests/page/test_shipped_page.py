#!/usr/bin/python3
"""The page that a teacher hands out, build-web/stokes-bench.html, copied alone into an empty
folder as onto a USB stick: opened from disk with the browser offline, and over HTTP from a local
server. Either way it asks for nothing but itself, has no test hooks, shows the start picture and
works a short run on its real timers. Served under a strict Content-Security-Policy (no data: fetch,
no eval) it starts with no console error, also where Trusted Types are required, and whole where
inline style is refused; under one that leaves WebAssembly, its script or its Trusted Types policy
no way, it shows no window and says so on the page."""

import functools
import http.server
import pathlib
import shutil
import tempfile
import threading

import page as bench
import pictures
import test_pictures


# Ends with true once the stopwatch's display shows the seconds given, or with false after the time given.
COUNTED = """
const [seconds, timeoutMs, done] = arguments;
const display = document.getElementById('Tim'), end = performance.now() + timeoutMs;
const look = () => {
  if (display.value && parseFloat(display.value.replace(',', '.')) >= seconds) return done(true);
  if (performance.now() > end) return done(false);
  requestAnimationFrame(look);
};
look();
"""
# What a strict server sends: the file's own inline script and style, its embedded fonts and
# pictures, and WebAssembly compiled from bytes; nothing fetched, no eval.
STRICT = ("default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; "
          "font-src data:; img-src data:; connect-src 'none'")
WITHOUT_WEBASSEMBLY = STRICT.replace(" 'wasm-unsafe-eval'", "")
# Trusted Types required: the page's own policy, unless the site names the policies it allows.
TRUSTED_TYPES = STRICT + "; require-trusted-types-for 'script'"
OTHER_TRUSTED_TYPES = TRUSTED_TYPES + "; trusted-types other-policy"
# Inline style refused: the page's style and its first frame's inline styles.
STYLE_SELF = STRICT.replace("style-src 'unsafe-inline'", "style-src 'self'")
# Inline script refused: nothing of the page's own runs.
SCRIPT_SELF = STRICT.replace("script-src 'unsafe-inline'", "script-src 'self'")

# What the page shows at its load: the window (first frame or program), and each notice shown.
SHOWN = """
const seen = (element) => !!element && element.checkVisibility();
return {window: seen(document.querySelector('.window')),
        notices: [...document.querySelectorAll('.forms-notice')].filter(seen).map((n) => n.id)};
"""

# Ends with true once the page's state (data-forms) is the one given, or with false after the time given.
STATE_IS = """
const [state, timeoutMs, done] = arguments, end = performance.now() + timeoutMs;
const look = () => document.documentElement.dataset.forms === state ? done(true) : performance.now() > end ? done(false) : setTimeout(look, 20);
look();
"""


# A lesson's page with the bench in a frame, its own field focused from the start (autofocus).
LESSON = """<!DOCTYPE html><html lang="ru"><meta charset="utf-8"><title>Урок</title>
<input id="field" autofocus><br><iframe id="bench" src="%s" width="600" height="400"></iframe></html>"""

# Ends with true once the bench in the frame (of this page's origin) is ready, or with false after the time given.
FRAME_READY = """
const [timeoutMs, done] = arguments, end = performance.now() + timeoutMs;
const frame = document.getElementById('bench');
const look = () => { const inner = frame.contentDocument;
  if (inner && inner.documentElement.dataset.forms === 'ready') return done(true);
  if (performance.now() > end) return done(false);
  setTimeout(look, 20); };
look();
"""


class Quiet(http.server.SimpleHTTPRequestHandler):
    requested = []
    policy = None

    def log_message(self, *args):
        pass

    def end_headers(self):
        if Quiet.policy:
            self.send_header("Content-Security-Policy", Quiet.policy)
        self.send_header("Cache-Control", "no-store")  # each test's policy, not the one cached before
        super().end_headers()

    def do_GET(self):
        Quiet.requested.append(self.path)
        super().do_GET()


class ShippedPage(bench.PageTest):
    page_file = bench.SHIPPED_PAGE

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = pathlib.Path(tempfile.mkdtemp(prefix="stokes-stick-"))
        cls.copy = cls.folder / cls.page_file.name
        shutil.copyfile(cls.page_file, cls.copy)
        shutil.copyfile(bench.TESTING_PAGE, cls.folder / bench.TESTING_PAGE.name)  # for its held start
        handler = functools.partial(Quiet, directory=str(cls.folder))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.folder, ignore_errors=True)
        super().tearDownClass()

    def setUp(self):
        pass

    def tearDown(self):
        Quiet.policy = None
        self.browser.set_offline(False)

    def url(self, name=None):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{name or self.copy.name}"

    def opened(self, url):
        """The page at url once ready, and what it fetched besides itself."""
        self.page.open(url)
        return self.page.run("""return performance.getEntriesByType('resource').map(e => e.name)
                                  .filter(name => !/^(data|blob):/.test(name))""")

    def check_page(self, url):
        fetched = self.opened(url)
        self.assertEqual(fetched, [], "the page fetched other files")
        facts = self.page.run("""return {title: document.title, lang: document.documentElement.lang,
            hooks: typeof window.formsTesting, icon: document.querySelector('link[rel=icon]').href.split(',')[0],
            scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight}""")
        self.assertEqual(facts, {"title": "МЕТОД СТОКСА", "lang": "ru", "hooks": "undefined",
                                 "icon": "data:image/svg+xml;base64", "scrolls": False})
        self.assertState(focused="Command1", D="14", selected=1, visible="1234", Tim="")
        self.short_run()

    def check_picture(self, url):
        """The page at url shows the start picture."""
        self.page.open(url)
        shown, textless = self.page.settled_pictures()
        problem = pictures.check(shown, textless, bench.REFERENCE / "start@1x.png", bench.OUT,
                                 f"{bench.engines.name()}-shipped-{url.split(':')[0]}-start@1x")
        if problem:
            self.fail(problem)

    def short_run(self):
        """20 degrees, ВКЛ, and ВЫКЛ once the stopwatch shows a third of a second: the ball has
        fallen, and both stand still after the stop."""
        page = self.page
        page.click("Option2")
        page.click("Command1")
        self.assertTrue(page.run_async(COUNTED, 0.3, 20000), "the stopwatch does not count")
        page.click("Command2")
        stopped = page.state()
        self.assertGreater(stopped["ballRow"], bench.px(bench.BALL_START))
        page.run_async("setTimeout(arguments[0], 350)")  # three stopwatch intervals
        self.assertEqual(page.state(), stopped)

    def test_from_disk_offline(self):
        self.browser.set_offline(True)
        self.check_page(self.copy.as_uri())

    def test_over_http(self):
        Quiet.requested.clear()
        self.check_page(self.url())
        self.assertEqual(Quiet.requested, [f"/{self.copy.name}"], "requests to the server")

    def test_start_picture_from_disk(self):
        self.browser.set_offline(True)
        self.check_picture(self.copy.as_uri())

    def test_start_picture_over_http(self):
        self.check_picture(self.url())


    def test_under_a_strict_policy(self):
        Quiet.policy = STRICT
        # Only Chromium's driver hands on the console; elsewhere the page's own state is checked.
        errors = getattr(self.browser, "console_errors", lambda: [])
        errors()
        self.page.open(self.url())
        self.assertState(focused="Command1", D="14", selected=1, visible="1234", Tim="")
        self.short_run()
        self.assertEqual(errors(), [])
        self.assertFalse(self.page.run("return document.getElementById('forms-failed').checkVisibility()"))

    # In a frame the bench takes no focus from the page around it until the student comes to it, and
    # from another origin it asks for none that it may not have (no console error); then it works.
    def test_in_a_frame(self):
        page = self.page
        (self.folder / "lesson.html").write_text(LESSON % self.copy.name, encoding="utf-8")
        page.browser.get(self.url("lesson.html"))
        self.assertTrue(page.run_async(FRAME_READY, 30000), "the bench in the frame did not become ready")
        self.assertEqual(page.run("return document.activeElement.id"), "field")
        self.assertEqual(page.run("return document.getElementById('bench').contentDocument.activeElement.tagName"), "BODY")
        x, y = page.run("""const frame = document.getElementById('bench'), box = frame.getBoundingClientRect();
            const button = frame.contentDocument.getElementById('Command1').getBoundingClientRect();
            return [Math.floor(box.left + frame.clientLeft + button.left + button.width / 2),
                    Math.floor(box.top + frame.clientTop + button.top + button.height / 2)];""")
        page.browser.click(x, y)
        inside = page.run("""const inner = document.getElementById('bench').contentDocument;
            return [inner.activeElement.id, inner.getElementById('T').value !== '']""")
        self.assertEqual(inside, ["Command1", True])

        if not hasattr(self.browser, "console_errors"):
            return  # only Chromium's driver hands on the console and goes into a frame of another origin
        self.browser.console_errors()
        other = self.url().replace("127.0.0.1", "localhost")
        (self.folder / "lesson.html").write_text(LESSON % other, encoding="utf-8")
        page.browser.get(self.url("lesson.html"))
        driver = self.browser.driver
        driver.switch_to.frame(driver.find_element("id", "bench"))
        try:
            self.assertTrue(page.run_async(bench.READY, 30000), "the bench in the frame did not become ready")
            self.assertEqual(page.run("return document.activeElement.tagName"), "BODY")
        finally:
            driver.switch_to.default_content()
        self.assertEqual(page.run("return document.activeElement.id"), "field")
        self.assertEqual(self.browser.console_errors(), [])

    def test_under_policies_that_it_runs_under(self):
        for name, policy in (("Trusted Types", TRUSTED_TYPES), ("inline style refused", STYLE_SELF)):
            with self.subTest(name):
                Quiet.policy = policy
                errors = getattr(self.browser, "console_errors", lambda: [])
                errors()
                self.check_picture(self.url())
                self.assertState(focused="Command1", D="14", selected=1, visible="1234", Tim="")
                self.short_run()
                if policy == TRUSTED_TYPES:
                    self.assertEqual(errors(), [])
                self.assertEqual(self.page.run(SHOWN), {"window": True, "notices": []})

    # With inline style refused, the window's first frame, whose elements lose their inline styles,
    # is not shown while the program starts (held there by the testing page's ?first-frame).
    def test_no_first_frame_with_inline_style_refused(self):
        Quiet.policy = STYLE_SELF
        page = self.page
        page.browser.get(self.url(bench.TESTING_PAGE.name) + "?first-frame")
        self.assertTrue(page.run_async(test_pictures.HELD, 30000), "the program's start was not held")
        self.assertEqual(page.run(SHOWN), {"window": False, "notices": []})
        page.testing("startProgram")
        self.assertTrue(page.run_async(bench.READY, 30000), "the page did not become ready")
        self.assertEqual(page.run(SHOWN), {"window": True, "notices": []})

    def test_under_policies_that_it_cannot_start_under(self):
        for name, policy, notice, words in (
                ("WebAssembly forbidden", WITHOUT_WEBASSEMBLY, "forms-failed", "'wasm-unsafe-eval'"),
                ("Trusted Types of other policies", OTHER_TRUSTED_TYPES, "forms-failed-trusted-types", "trusted-types"),
                ("inline script refused", SCRIPT_SELF, "forms-blocked", "script-src 'unsafe-inline'")):
            with self.subTest(name):
                Quiet.policy = policy
                self.browser.get(self.url())
                if policy != SCRIPT_SELF:  # where no script runs, the page's state stays unset
                    self.assertTrue(self.page.run_async(STATE_IS, "failed", 30000),
                                    "the page does not say that the program cannot start")
                # No window that would look alive: the page says why, in Russian, naming what it needs.
                self.assertEqual(self.page.run(SHOWN), {"window": False, "notices": [notice]})
                said = self.page.run("return document.getElementById(arguments[0]).textContent", notice)
                self.assertIn("Программа не может запуститься", said)
                self.assertIn(words, said)


if __name__ == "__main__":
    bench.main()
