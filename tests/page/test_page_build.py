#!/usr/bin/python3
"""The page's build gives the same bytes from the same sources: a font cut and packed twice is the
same, and keeps the font's own time stamps rather than the time of cutting or packing
(head.modified). The program's script, deflated as the page holds it, comes back whole through the
page's own inflater (inflate.js, run under Node), whatever kind of blocks it was deflated into.

  test_page_build.py FONT.ttf"""

import base64
import io
import json
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import unittest
import zlib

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


class ProgramPacking(unittest.TestCase):

    INFLATE = ROOT / "runtime" / "web" / "inflate.js"

    def inflated(self, packed):
        """What inflate.js makes of the bytes: ["ok", [bytes...]] or ["error", its message]."""
        script = (self.INFLATE.read_text(encoding="utf-8") +
                  "let data = '';\nprocess.stdin.on('data', (c) => { data += c; }).on('end', () => {\n"
                  "  try { console.log(JSON.stringify(['ok', Array.from(formsInflate(Buffer.from(data, 'base64')))])); }\n"
                  "  catch (e) { console.log(JSON.stringify(['error', e.message])); } });\n")
        with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as file:
            file.write(script)
        try:
            result = subprocess.run(["node", file.name], input=base64.b64encode(packed).decode(),
                                    capture_output=True, text=True, check=True)
        finally:
            os.unlink(file.name)
        return json.loads(result.stdout)

    @staticmethod
    def raw(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
        deflate = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
        return deflate.compress(data) + deflate.flush()

    def test_every_kind_of_block_comes_back_whole(self):
        text = "Метод Стокса: ВКЛ, ВЫКЛ, СБРОС. ".encode() * 40 + bytes(range(256)) * 3
        noise = random.Random(24).randbytes(40000)  # the same bytes on every run
        sources = {  # name: (source, level, strategy)
            "stored": (text, 0, zlib.Z_DEFAULT_STRATEGY),
            "fixed codes": (text, 9, zlib.Z_FIXED),
            "own codes": (text, 9, zlib.Z_DEFAULT_STRATEGY),
            "long repeats": (b"a" * 70000, 9, zlib.Z_DEFAULT_STRATEGY),
            "several blocks of both kinds": (noise + text * 20, 1, zlib.Z_DEFAULT_STRATEGY),
            "empty": (b"", 9, zlib.Z_DEFAULT_STRATEGY),
        }
        cases = {name: (source, self.raw(source, level, strategy)) for name, (source, level, strategy) in sources.items()}
        web = pathlib.Path(os.environ.get("STOKES_WEB_DIR", ROOT / "build-web"))
        for program in sorted((web / "bench").glob("*-shipped.js")):  # the program itself, as the page holds it
            cases["the program"] = (program.read_bytes(), base64.b64decode(make_page.packed(program.read_bytes())))
        for name, (source, packed) in cases.items():
            with self.subTest(name):
                self.assertEqual(self.inflated(packed), ["ok", list(source)])

    def test_broken_data_is_an_error_not_a_wrong_text(self):
        whole = self.raw("Время падения шарика".encode() * 50, 9)
        broken = {"cut short": whole[:len(whole) // 2], "no known block type": b"\x07",
                  "a copy from before the data": b"\x03\x02\x00"}
        # A stored block whose length (bytes 1 and 2) or its complement (3 and 4) has a bit wrong.
        stored = self.raw(bytes(range(256)) * 2, 0)
        for at in range(1, 5):
            for bit in (0x01, 0x80):
                damaged = bytearray(stored)
                damaged[at] ^= bit
                broken[f"a stored block's byte {at} with bit {bit:#x} wrong"] = bytes(damaged)
        for name, packed in broken.items():
            with self.subTest(name):
                self.assertEqual(self.inflated(packed)[0], "error")


if __name__ == "__main__":
    if FONT is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv, verbosity=2)
