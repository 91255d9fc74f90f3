#!/usr/bin/python3
"""Cuts a font file down to the characters that the page's users meet and renames it, for the page:
the one list of kept characters, from which both the fonts that the page embeds (make_page.py packs
them) and the core's text measure of them (core/make_font_faces.py reads them) are made. The same
file gives the same bytes: the font's own time stamps are kept.

  page_fonts.py FONT OUTPUT
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The characters the page's texts and its users' typing meet: Basic Latin and Latin-1, the Russian,
# Ukrainian and Belarusian letters, the general punctuation, the euro, numero, trademark and minus
# signs. Others fall back to a font of the browser. About 30 KB a face against 160 KB whole.
KEPT_CHARACTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), *range(0x400, 0x460), 0x490, 0x491,
                   *range(0x2000, 0x2070), 0x20AC, 0x2116, 0x2122, 0x2212]

# A cut-down font is a modified version under the font's licence (SIL OFL 1.1), whose Reserved Font
# Name ("Liberation") it may not carry: its own names say another family. The copyright, trademark
# and licence records stay as they are.
FAMILY = ("Liberation Sans", "Stokes Bench Sans")
POSTSCRIPT_FAMILY = ("LiberationSans", "StokesBenchSans")
RENAMED_RECORDS = (1, 3, 4, 6, 16, 17, 18, 21, 22)


def cut(path):
    """The font of the file, its kept characters' glyphs alone, renamed."""
    font = TTFont(path, recalcTimestamp=False)
    options = subset.Options()
    options.layout_features = ["*"]  # the same shaping as the whole font
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.glyph_names = False
    options.drop_tables += ["FFTM"]  # the font editor's time stamps
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=KEPT_CHARACTERS)
    cutter.subset(font)
    for record in font["name"].names:
        if record.nameID in RENAMED_RECORDS:
            text = record.toUnicode().replace(*FAMILY).replace(*POSTSCRIPT_FAMILY)
            if "Liberation" in text:
                raise SystemExit(f"page_fonts.py: name record {record.nameID} of {path} keeps the reserved name: {text}")
            record.string = text
    return font


def main():
    source, output = sys.argv[1:]
    cut(source).save(output)


if __name__ == "__main__":
    main()
