#!/usr/bin/python3
"""The page's build gives the same bytes from the same sources: a font cut and packed twice is the
same, and keeps the font's own time stamps rather than the time of cutting or packing
(head.modified).

  test_page_build.py FONT.ttf"""

import io
import pathlib
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "runtime" / "web"))
import make_page  # noqa: E402
import page_fonts  # noqa: E402

FONT = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None


class FontPacking(unittest.TestCase):

    def test_a_font_packed_twice_is_the_same_and_keeps_its_own_stamps(self):
        with tempfile.TemporaryDirectory(prefix="stokes-fonts-") as folder:
            cut = pathlib.Path(folder) / "cut.ttf"
            for packed_file in (FONT, cut):
                with self.subTest(cut=packed_file == cut):
                    if packed_file == cut:
                        page_fonts.cut(str(FONT)).save(str(cut))
                    first, kind = make_page.font_data(packed_file)
                    self.assertEqual(kind, "woff2")
                    if packed_file == cut:
                        page_fonts.cut(str(FONT)).save(str(cut))
                    self.assertEqual(make_page.font_data(packed_file)[0], first)
                    packed, source = TTFont(io.BytesIO(first)), TTFont(FONT)
                    self.assertEqual((packed["head"].created, packed["head"].modified),
                                     (source["head"].created, source["head"].modified))

if __name__ == "__main__":
    if FONT is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv, verbosity=2)
