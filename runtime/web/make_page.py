#!/usr/bin/python3
"""Builds one self-contained HTML page of a program built for the browser: the page template, its
style, the program's script (which holds the program itself), its fonts and its icon, all inlined,
so that the file opens from disk offline as well as over HTTP.

  make_page.py TEMPLATE STYLE SCRIPT ICON OUTPUT [--parts PARTS@1x PARTS@2x] FONT:WEIGHT...

Parts are pictures of controls as the desktop draws them, one a line: a CSS selector, a custom
property and a PNG in base64, at 1 and 2 device pixels a pixel; the page gets each as that
property, an image-set of the two.

Fonts go in cut down to the characters that the page's users meet (Latin, Cyrillic, the general
punctuation and a few signs), renamed and packed as WOFF2, when fontTools and Brotli are there
(Debian's python3-fonttools and python3-brotli); whole as they are otherwise.
"""
import base64
import io
import sys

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


def font_data(path):
    """The font packed for the page: the kept characters' glyphs, renamed, as WOFF2, where fontTools
    and Brotli are there; else the file itself. The same file gives the same bytes (no time stamp)."""
    try:
        import brotli  # noqa: F401
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        with open(path, "rb") as file:
            return file.read(), "truetype"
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
                raise SystemExit(f"make_page.py: name record {record.nameID} of {path} keeps the reserved name: {text}")
            record.string = text
    font.flavor = "woff2"
    out = io.BytesIO()
    font.save(out)
    return out.getvalue(), "woff2"


def parts_style(one, two):
    pictures = {}
    for scale, path in (("1x", one), ("2x", two)):
        for line in open(path, encoding="ascii"):
            selector, prop, data = line.split()
            pictures.setdefault((selector, prop), {})[scale] = data
    # Controls drawn alike (the marks of the options) share one rule.
    rules = {}
    for (selector, prop), scales in pictures.items():
        images = ",".join("url(data:image/png;base64,%s) %s" % (data, scale) for scale, data in sorted(scales.items()))
        rules.setdefault("%s:image-set(%s)" % (prop, images), []).append(selector)
    return "\n".join("%s{%s}" % (",".join(selectors), declaration) for declaration, selectors in rules.items())


def main():
    template, style, script, icon, output, *fonts = sys.argv[1:]
    parts = ""
    if fonts[:1] == ["--parts"]:
        parts = parts_style(fonts[1], fonts[2])
        fonts = fonts[3:]
    faces = []
    for entry in fonts:
        path, weight = entry.rsplit(":", 1)
        data, kind = font_data(path)
        mime = "font/woff2" if kind == "woff2" else "font/ttf"
        faces.append('@font-face{font-family:forms-embedded;font-weight:%s;font-display:block;'
                     'src:url(data:%s;base64,%s) format("%s")}'
                     % (weight, mime, base64.b64encode(data).decode(), kind))
    with open(icon, "rb") as file:
        icon_url = "data:image/svg+xml;base64," + base64.b64encode(file.read()).decode()
    page = open(template, encoding="utf-8").read()
    # The script goes in last: it is the largest part, and no placeholder may be looked for in it.
    head, tail = page.split("@SCRIPT@")
    head = head.replace("@ICON@", icon_url).replace("@FONTS@", "\n".join(faces))
    head = head.replace("@STYLE@", open(style, encoding="utf-8").read() + parts)
    code = open(script, encoding="utf-8").read().replace("</script", "<\\/script")
    with open(output, "w", encoding="utf-8") as file:
        file.write(head + code + tail)


if __name__ == "__main__":
    main()
