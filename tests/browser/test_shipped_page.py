#!/usr/bin/python3
"""The page that a teacher hands out, build-web/stokes-bench.html, copied alone into an empty
folder as onto a USB stick: opened from disk with the browser offline, and over HTTP from a local
server. Either way it asks for nothing but itself, has no test hooks, shows the start picture and
works a short run on its real timers."""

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


class Quiet(http.server.SimpleHTTPRequestHandler):
    requested = []

    def log_message(self, *args):
        pass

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
        self.browser.set_offline(False)

    def opened(self, url):
        """The page at url once ready, and what it fetched besides itself."""
        self.page.open(url)
        return self.page.run("""return performance.getEntriesByType('resource').map(e => e.name)
                                  .filter(name => !/^(data|blob):/.test(name))""")

    def check_page(self, url):
        fetched = self.opened(url)
        self.assertEqual(fetched, [], "the page fetched other files")
        facts = self.page.run("""return {title: document.title, lang: document.documentElement.lang,
            hooks: typeof window.formsTesting,
            scrolls: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight}""")
        self.assertEqual(facts, {"title": "МЕТОД СТОКСА", "lang": "ru", "hooks": "undefined", "scrolls": False})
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
        self.check_page(self.served())
        self.assertEqual(Quiet.requested, [f"/{self.copy.name}"], "requests to the server")

    def test_start_picture_from_disk(self):
        self.browser.set_offline(True)
        self.check_picture(self.copy.as_uri())

    def test_start_picture_over_http(self):
        self.check_picture(self.served())

    def served(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{self.copy.name}"


if __name__ == "__main__":
    bench.main()
