#!/usr/bin/python3
"""Builds one self-contained HTML page of a program built for the browser: the page template, its
style, the program's script (which holds the program itself), its fonts and its icon, all inlined,
so that the file opens from disk offline as well as over HTTP.

  make_page.py TEMPLATE STYLE SCRIPT ICON OUTPUT [--parts PARTS@1x PARTS@2x] FONT:WEIGHT...

Parts are pictures of controls as the desktop draws them, one a line: a CSS selector, a custom
property and a PNG in base64, at 1 and 2 device pixels a pixel; the page gets each as that
property, an image-set of the two.

Fonts are cut down to the characters of Russian and Western European text when fontTools is there
(Debian's python3-fonttools), and packed as WOFF2 when Brotli is too (python3-brotli).
"""
import base64
import logging
import io
import sys

# Basic Latin and Latin-1, Cyrillic, general punctuation, the euro, the number sign, the minus.
KEPT = "U+0020-007E,U+00A0-00FF,U+0400-045F,U+0490-0491,U+2010-2027,U+2030-203A,U+20AC,U+2116,U+2212"


def font_data(path):
    try:
        from fontTools import subset
    except ImportError:
        with open(path, "rb") as file:
            return file.read(), "truetype"
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # it names each table it leaves out
    options = subset.Options()
    options.hinting = True
    options.layout_features = ["*"]
    try:
        import brotli  # noqa: F401
        options.flavor = "woff2"
    except ImportError:
        options.flavor = None
    font = subset.load_font(path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(KEPT))
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue(), ("woff2" if options.flavor == "woff2" else "truetype")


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
