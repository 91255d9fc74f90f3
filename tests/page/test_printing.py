#!/usr/bin/python3
"""The page printed, as the browser prints it with its default of no background graphics: Chromium's
own printing to PDF (CDP Page.printToPDF, printBackground false), rasterized by poppler's pdftoppm.
On a sheet of the viewport's size the printed window is the one on the screen: each control's box
has the screen's colours (its mean colour) and the screen's text and marks (its dark ink, at least
half of it, as printed text is anti-aliased otherwise), the focused ВКЛ's caption too. On A4, A4 landscape and Letter it is one page, in its colours."""

import base64
import pathlib
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageStat

import page as bench

# Each control's box in the viewport's CSS pixels (ratio 1, so device pixels too).
BOXES = """
return [...document.querySelectorAll('.window [data-control]:not(.line)')]
  .filter((e) => e.checkVisibility({visibilityProperty: true}))
  .map((e) => { const b = e.getBoundingClientRect();
                return [e.id, Math.round(b.left), Math.round(b.top), Math.round(b.right), Math.round(b.bottom)]; });
"""
PAPERS = {"A4": (8.27, 11.69, False), "A4 landscape": (8.27, 11.69, True), "Letter": (8.5, 11, False)}
MEAN = 24    # largest difference of a channel's mean over a control's box, print against screen
INK = 80     # a pixel is dark ink when its darkest channel is below this
LIQUID = (255, 128, 0)  # the liquid's colour: the largest coloured area of the window


def ink(picture):
    return sum(1 for pixel in picture.getdata() if min(pixel) < INK)


class Printing(bench.PageTest):

    def setUp(self):
        super().setUp()
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="stokes-print-"))

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def printed(self, **paper):
        """The pages that the browser prints, without background graphics, as pictures at 96 dpi."""
        pdf = self.page.browser.driver.execute_cdp_cmd("Page.printToPDF", {"printBackground": False, **paper})
        path = self.folder / "printed.pdf"
        path.write_bytes(base64.b64decode(pdf["data"]))
        for old in self.folder.glob("page-*.png"):
            old.unlink()
        subprocess.run(["pdftoppm", "-r", "96", "-png", str(path), str(self.folder / "page")], check=True)
        return [Image.open(file).convert("RGB") for file in sorted(self.folder.glob("page-*.png"))]

    def test_printed_as_on_the_screen(self):
        page = self.page
        self.assertEqual(page.state()["focused"], "Command1")
        page.pointer_away()
        page.next_frames()
        screen = page.browser.screenshot()
        width, height = bench.VIEWPORT
        pages = self.printed(paperWidth=width / 96, paperHeight=height / 96, marginTop=0, marginBottom=0,
                             marginLeft=0, marginRight=0)
        self.assertEqual(len(pages), 1, "the window printed on more than one page")
        printed = pages[0].crop((0, 0, width, height))  # a sheet's points round up to a pixel more
        for name, left, top, right, bottom in page.run(BOXES):
            with self.subTest(name):
                box = (max(0, left), max(0, top), min(width, right), min(height, bottom))
                on_screen, on_paper = screen.crop(box), printed.crop(box)
                means = [round(m) for m in ImageStat.Stat(on_paper).mean]
                expected = [round(m) for m in ImageStat.Stat(on_screen).mean]
                self.assertTrue(all(abs(a - b) <= MEAN for a, b in zip(means, expected)),
                                f"{name} printed in {means}, on the screen {expected}")
                # Printed text is anti-aliased otherwise: at least half the screen's ink, not much more.
                paper_ink, screen_ink = ink(on_paper), ink(on_screen)
                self.assertTrue(screen_ink / 2 - 8 <= paper_ink <= screen_ink * 3 / 2 + 8,
                                f"{name}: {paper_ink} pixels of dark ink printed, {screen_ink} on the screen")

    def test_one_page_in_its_colours_on_each_paper(self):
        for name, (paper_width, paper_height, landscape) in PAPERS.items():
            with self.subTest(name):
                pages = self.printed(paperWidth=paper_width, paperHeight=paper_height, landscape=landscape)
                self.assertEqual(len(pages), 1, f"{name}: {len(pages)} pages")
                liquid = sum(1 for pixel in pages[0].getdata()
                             if all(abs(a - b) <= 8 for a, b in zip(pixel, LIQUID)))
                self.assertGreater(liquid, 20000, f"{name}: the liquid is not printed in its colour")


if __name__ == "__main__":
    if bench.engines.name() != "chromium":
        print("these checks print through Chromium's DevTools protocol (STOKES_BROWSER=chromium): skipped",
              file=sys.stderr)
        sys.exit(bench.engines.SKIPPED)
    if not shutil.which("pdftoppm"):
        sys.exit("pdftoppm is missing: scripts/install-deps test installs poppler-utils")
    bench.main()
