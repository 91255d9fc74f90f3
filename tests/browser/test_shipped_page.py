#!/usr/bin/python3
"""The page that a teacher hands out, build-web/stokes-bench.html, copied alone into an empty
folder as onto a USB stick: opened from disk with the browser offline, and over HTTP from a local
server. Either way it asks for nothing but itself, has no test hooks, shows the start picture and
works a short run on its real timers."""

import functools
import http.server
import pathlib
import shutil
import sys
import tempfile
import threading
import unittest

from selenium.webdriver.support.ui import WebDriverWait

import page as bench
import pictures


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
        self.page.driver.set_network_conditions(offline=False, latency=0, throughput=-1)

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
        shown, textless = self.page.settled_pictures()
        problem = pictures.check(shown, textless, bench.REFERENCE / "start@1x.png", bench.OUT,
                                 f"shipped-{url.split(':')[0]}-start@1x")
        if problem:
            self.fail(problem)
        self.short_run()

    def short_run(self):
        """20 degrees, ВКЛ, and ВЫКЛ once the stopwatch shows a third of a second: the ball has
        fallen, and both stand still after the stop."""
        page = self.page
        page.click("Option2")
        page.click("Command1")
        WebDriverWait(page.driver, 20).until(
            lambda d: page.state()["Tim"] and float(page.state()["Tim"].replace(",", ".")) >= 0.3,
            "the stopwatch does not count")
        page.click("Command2")
        stopped = page.state()
        self.assertGreater(stopped["ballRow"], bench.px(bench.BALL_START))
        page.driver.execute_async_script("setTimeout(arguments[0], 350)")  # three stopwatch intervals
        self.assertEqual(page.state(), stopped)

    def test_from_disk_offline(self):
        self.page.driver.set_network_conditions(offline=True, latency=0, throughput=0)
        self.check_page(self.copy.as_uri())

    def test_over_http(self):
        Quiet.requested.clear()
        self.check_page(f"http://127.0.0.1:{self.server.server_address[1]}/{self.copy.name}")
        self.assertEqual(Quiet.requested, [f"/{self.copy.name}"], "requests to the server")


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
