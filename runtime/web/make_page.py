#!/usr/bin/python3
"""Builds one self-contained HTML page of a program built for the browser: the page template, its
style, the program's script (which holds the program itself), its fonts and its icon, all inlined,
so that the file opens from disk offline as well as over HTTP.

  make_page.py TEMPLATE STYLE SCRIPT ICON OUTPUT --title TITLE --first-frame FRAME START.js...
               [--parts PARTS@1x PARTS@2x] FONT:WEIGHT...

The first frame is the program's window as HTML, as it stands once shown (made at build time by
page_recorder.cpp; empty where the start cannot be played there): the page shows it from its first
paint, fitted to the viewport by the script START (its files in turn), which runs the program's
script (kept as text of the page until then, deflated) once that frame is on the screen.

Parts are pictures of controls as the desktop draws them, one a line: a CSS selector, a custom
property and a PNG in base64, at 1 and 2 device pixels a pixel; the page gets each as that
property, the one of the two that html[data-pixels] names (start.js chooses it for the device
pixels that the window's scale gives).

Fonts go in as they are given (page_fonts.py cuts them down for the page), packed as WOFF2 when
fontTools and Brotli are there (Debian's python3-fonttools and python3-brotli), as the list of their
weights and bytes (in base64) that START makes the family forms-embedded of. The same sources
give the same bytes: the font tools' stamp of the time of packing (head.modified) is the font's own.
"""
import base64
import html
import io
import json
import sys
import zlib


def font_data(path):
    """The font file packed for the page: as WOFF2, where fontTools and Brotli are there; else the
    file itself. The same file gives the same bytes (no time stamp)."""
    try:
        import brotli  # noqa: F401
        from fontTools.ttLib import TTFont
    except ImportError:
        with open(path, "rb") as file:
            return file.read(), "truetype"
    font = TTFont(path, recalcTimestamp=False)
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
        for scale, data in sorted(scales.items()):
            # One image in an image-set keeps its density: a 2x picture is drawn at half its size.
            rules.setdefault((scale, "%s:image-set(url(data:image/png;base64,%s) %s)" % (prop, data, scale)), []).append(selector)
    return "\n".join("%s{%s}" % (",".join('html[data-pixels="%s"] %s' % (scale, selector) for selector in selectors), declaration)
                     for (scale, declaration), selectors in rules.items())


def main():
    template, style, script, icon, output, *fonts = sys.argv[1:]
    title = ""
    if fonts[:1] == ["--title"]:
        title = fonts[1]
        fonts = fonts[2:]
    first_frame, start = "", ""
    if fonts[:1] == ["--first-frame"]:
        first_frame = open(fonts[1], encoding="utf-8").read().strip()
        fonts = fonts[2:]
        while fonts and fonts[0].endswith(".js"):
            start += script_text(open(fonts.pop(0), encoding="utf-8").read())
    parts = ""
    if fonts[:1] == ["--parts"]:
        parts = parts_style(fonts[1], fonts[2])
        fonts = fonts[3:]
    faces = []
    for entry in fonts:
        path, weight = entry.rsplit(":", 1)
        data, _ = font_data(path)
        faces.append({"weight": int(weight), "data": base64.b64encode(data).decode()})
    with open(icon, "rb") as file:
        icon_url = "data:image/svg+xml;base64," + base64.b64encode(file.read()).decode()
    page = open(template, encoding="utf-8").read()
    # The script goes in last: it is the largest part, and no placeholder may be looked for in it.
    head, tail = page.split("@SCRIPT@")
    head = head.replace("@TITLE@", html.escape(title)).replace("@ICON@", icon_url).replace("@FONTS@", json.dumps(faces))
    head = head.replace("@STYLE@", open(style, encoding="utf-8").read() + parts)
    # The window last of the page's own parts: no placeholder may be looked for in its texts either.
    head = head.replace("@START@", start.replace("</script", "<\\/script")).replace("@FIRST_FRAME@", first_frame)
    with open(script, "rb") as file:
        code = packed(file.read())
    with open(output, "w", encoding="utf-8") as file:
        file.write(head + code + tail)


def script_text(source):
    """A start script as the page holds it: without its lines of comment alone, which are for its
    readers, not for the browser that reads it before the window's first frame."""
    return "".join(line for line in source.splitlines(keepends=True) if not line.lstrip().startswith("//"))


def packed(program):
    """The program's script as the page holds it: deflated (raw DEFLATE, as DecompressionStream's
    "deflate-raw" takes it) and in base64, under half its size, which the browser reads before the
    window's first frame. The same script gives the same text."""
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return base64.b64encode(deflate.compress(program) + deflate.flush()).decode()


if __name__ == "__main__":
    main()
