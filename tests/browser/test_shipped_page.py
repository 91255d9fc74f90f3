#!/usr/bin/python3
"""The page that a teacher hands out, build-web/stokes-bench.html, copied alone into an empty
folder as onto a USB stick: opened from disk with the browser offline, and over HTTP from a local
server. Either way it asks for nothing but itself, has no test hooks, shows the start picture and
works a short run on its real timers. Served under a strict Content-Security-Policy (no data: fetch,
no eval) it starts with no console error; under one that leaves WebAssembly no way to start, it
says so on the page."""

import functools
import http.server
import pathlib
import shutil
import tempfile
import threading

import page as bench
import pictures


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

# Ends with true once the page's state (data-forms) is the one given, or with false after the time given.
STATE_IS = """
const [state, timeoutMs, done] = arguments, end = performance.now() + timeoutMs;
const look = () => document.documentElement.dataset.forms === state ? done(true) : performance.now() > end ? done(false) : setTimeout(look, 20);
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

    def url(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{self.copy.name}"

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

    def test_under_a_policy_that_forbids_webassembly(self):
        Quiet.policy = WITHOUT_WEBASSEMBLY
        self.browser.get(self.url())
        self.assertTrue(self.page.run_async(STATE_IS, "failed", 30000), "the page does not say that the program cannot start")
        said = self.page.run("""const failed = document.getElementById('forms-failed');
                                return failed.checkVisibility() ? failed.textContent : null""")
        self.assertIsNotNone(said)
        self.assertIn("Программа не может запуститься", said)
        self.assertIn("WebAssembly", said)


if __name__ == "__main__":
    bench.main()
