#!/usr/bin/python3
"""The fonts as the page packs them (runtime/web/page_fonts.py cuts them, make_page.py packs them):
cut down, renamed, the same bytes on every build, each kept character drawn with the whole font's
glyph and advance, and every character of the bench's own texts kept; and the page's text measure
(the tables that make web generates) made of exactly the characters that the page's fonts keep."""

import io
import os
import pathlib
import re
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "runtime" / "web"))
import make_page  # noqa: E402
import page_fonts  # noqa: E402

WEB = pathlib.Path(os.environ.get("STOKES_WEB_DIR", ROOT / "build-web"))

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
        """The font as make web puts it into the page: cut, then packed."""
        with tempfile.TemporaryDirectory(prefix="stokes-fonts-") as folder:
            cut = pathlib.Path(folder) / path.name
            page_fonts.cut(str(path)).save(str(cut))
            data, kind = make_page.font_data(str(cut))
        self.assertEqual(kind, "woff2")
        return data, TTFont(io.BytesIO(data))

    def test_packed_fonts(self):
        texts = literal_characters()
        self.assertIn(ord("Ш"), texts)  # the sources were read as the bench's texts
        for path in FONTS:
            with self.subTest(font=path.name):
                whole = TTFont(str(path))
                data, cut = self.packed(path)
                self.assertEqual(data, self.packed(path)[0], "two builds pack different bytes")
                self.assertLess(len(data), 64 * 1024)

                names = {(r.nameID, r.platformID, r.langID): r.toUnicode() for r in cut["name"].names}
                for record in whole["name"].names:
                    key = (record.nameID, record.platformID, record.langID)
                    if record.nameID in KEPT_AS_THEY_ARE:
                        self.assertEqual(names[key], record.toUnicode(), f"name record {record.nameID} changed")
                    elif record.nameID in page_fonts.RENAMED_RECORDS:
                        self.assertNotIn("Liberation", names[key], f"name record {record.nameID}")
                self.assertEqual(names[(1, 3, 1033)], "Stokes Bench Sans")

                cmap, whole_cmap = cut.getBestCmap(), whole.getBestCmap()
                missing = sorted(chr(c) for c in texts if c >= 0x20 and c not in cmap)
                self.assertEqual(missing, [], "characters of the bench's texts that the page's font lacks")
                kept = [c for c in page_fonts.KEPT_CHARACTERS if c in whole_cmap]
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

    def test_the_pages_text_measure_has_the_kept_characters_of_its_fonts(self):
        tables = sorted((WEB / "bench").glob("*-font-faces.cpp"))
        if not tables:
            self.skipTest(f"no text measure tables in {WEB / 'bench'}: make web generates them")
        expected = []
        for path in FONTS:
            whole = TTFont(str(path)).getBestCmap()
            expected.append(sorted(c for c in page_fonts.KEPT_CHARACTERS if c in whole))
        for table in tables:
            with self.subTest(table=table.name):
                text = table.read_text(encoding="ascii")
                faces = re.findall(r"kGlyphs\d+\[\] = \{(.*?)\};", text, re.S)
                codes = [[int(code, 16) for code in re.findall(r"\{0x([0-9A-F]+),", face)] for face in faces]
                self.assertEqual(codes, expected, "the characters that the page measures, face by face")


if __name__ == "__main__":
    unittest.main(verbosity=2)
