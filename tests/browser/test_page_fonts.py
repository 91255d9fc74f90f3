#!/usr/bin/python3
"""The fonts as the page packs them (runtime/web/make_page.py): cut down, renamed, the same bytes on
every build, each kept character drawn with the whole font's glyph and advance, and every character
of the bench's own texts kept."""

import io
import pathlib
import re
import sys
import unittest

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "runtime" / "web"))
import make_page  # noqa: E402

FONTS = [pathlib.Path("/usr/share/fonts/truetype/liberation2") / f"LiberationSans-{style}.ttf"
         for style in ("Regular", "Bold")]
KEPT_AS_THEY_ARE = (0, 7, 13, 14)  # copyright, trademark, licence and its address


def literal_characters():
    """Every character inside a string literal of the bench's sources."""
    found = set()
    for source in sorted((ROOT / "bench").glob("*.[ch]*")):
        for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', source.read_text(encoding="utf-8")):
            found.update(ord(c) for c in re.sub(r"\\.", "", literal))
    return found


class PageFonts(unittest.TestCase):

    def packed(self, path):
        data, kind = make_page.font_data(str(path))
        self.assertEqual(kind, "woff2")
        return data, TTFont(io.BytesIO(data))

    def test_packed_fonts(self):
        texts = literal_characters()
        self.assertIn(ord("Ш"), texts)  # the sources were read as the bench's texts
        for path in FONTS:
            with self.subTest(font=path.name):
                whole = TTFont(str(path))
                data, cut = self.packed(path)
                self.assertEqual(data, make_page.font_data(str(path))[0], "two builds pack different bytes")
                self.assertLess(len(data), 64 * 1024)

                names = {(r.nameID, r.platformID, r.langID): r.toUnicode() for r in cut["name"].names}
                for record in whole["name"].names:
                    key = (record.nameID, record.platformID, record.langID)
                    if record.nameID in KEPT_AS_THEY_ARE:
                        self.assertEqual(names[key], record.toUnicode(), f"name record {record.nameID} changed")
                    elif record.nameID in make_page.RENAMED_RECORDS:
                        self.assertNotIn("Liberation", names[key], f"name record {record.nameID}")
                self.assertEqual(names[(1, 3, 1033)], "Stokes Bench Sans")

                cmap, whole_cmap = cut.getBestCmap(), whole.getBestCmap()
                missing = sorted(chr(c) for c in texts if c >= 0x20 and c not in cmap)
                self.assertEqual(missing, [], "characters of the bench's texts that the page's font lacks")
                kept = [c for c in make_page.KEPT_CHARACTERS if c in whole_cmap]
                self.assertEqual([c for c in kept if c not in cmap], [])
                for c in kept:
                    self.assertEqual(cut["hmtx"][cmap[c]], whole["hmtx"][whole_cmap[c]], f"advance of {chr(c)!r}")
                    self.assertEqual(cut["glyf"][cmap[c]].getCoordinates(cut["glyf"])[0],
                                     whole["glyf"][whole_cmap[c]].getCoordinates(whole["glyf"])[0],
                                     f"outline of {chr(c)!r}")
                for table in ("hhea", "OS/2"):
                    for field in ("ascent", "descent", "lineGap", "sTypoAscender", "sTypoDescender",
                                  "usWinAscent", "usWinDescent"):
                        if hasattr(whole[table], field):
                            self.assertEqual(getattr(cut[table], field), getattr(whole[table], field), field)


if __name__ == "__main__":
    unittest.main(verbosity=2)
