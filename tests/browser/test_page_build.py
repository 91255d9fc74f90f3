#!/usr/bin/python3
"""The page's build gives the same bytes from the same sources: a font packed twice is the same,
and keeps the font's own time stamps rather than the time of packing (head.modified).

  test_page_build.py FONT.ttf"""

import io
import pathlib
import sys
import unittest

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "runtime" / "web"))
import make_page  # noqa: E402

FONT = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None


class FontPacking(unittest.TestCase):

    def test_a_font_packed_twice_is_the_same_and_keeps_its_own_stamps(self):
        first, kind = make_page.font_data(FONT)
        self.assertEqual(kind, "woff2")
        self.assertEqual(make_page.font_data(FONT)[0], first)
        packed, source = TTFont(io.BytesIO(first)), TTFont(FONT)
        self.assertEqual((packed["head"].created, packed["head"].modified),
                         (source["head"].created, source["head"].modified))


if __name__ == "__main__":
    if FONT is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv, verbosity=2)
