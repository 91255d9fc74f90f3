#!/usr/bin/python3
"""The picture comparison of the browser checks (pictures.py) on small made-up pictures: a panel
with a border and a caption drawn in PIL's own font, the caption moved, broken, recoloured or the
border changed, against what the tolerance lets through."""

import sys
import unittest

from PIL import Image, ImageDraw

import pictures

PANEL, BORDER, BLACK = (224, 224, 224), (159, 159, 159), (0, 0, 0)


def scene(*captions, border=BORDER):
    """A 120 x 60 panel with a one-pixel border and the captions, each (x, y, text, colour)."""
    picture = Image.new("RGB", (120, 60), PANEL)
    draw = ImageDraw.Draw(picture)
    draw.rectangle((2, 2, 117, 57), outline=border)
    for x, y, text, colour in captions:
        draw.text((x, y), text, fill=colour)
    return picture


class Comparison(unittest.TestCase):

    def differences(self, reference, *page_captions):
        page, textless = scene(*page_captions), scene()
        problems, _ = pictures.differences(page, textless, reference)
        return problems

    def test_tolerance(self):
        caption = (20, 20, "Stokes bench", BLACK)
        cases = [  # the reference, what the comparison says (a part of its first problem, or None)
            ("the same picture", scene(caption), None),
            ("text a pixel to the right and down", scene((21, 21, "Stokes bench", BLACK)), None),
            ("text two pixels up", scene((20, 18, "Stokes bench", BLACK)), None),
            ("text four pixels to the right", scene((24, 20, "Stokes bench", BLACK)), "ink lies within"),
            ("text three pixels down", scene((20, 23, "Stokes bench", BLACK)), "ink lies within"),
            ("text far away", scene((20, 40, "Stokes bench", BLACK)), "outside the texts differ"),
            ("text broken into two lines", scene((20, 20, "Stokes\nbench", BLACK)), "outside the texts differ"),
            ("a longer text", scene((20, 20, "Stokes benches", BLACK)), "outside the texts differ"),
            ("red text", scene((20, 20, "Stokes bench", (255, 0, 0))), "its ink is #"),
            ("one pixel of the border", scene(caption, border=(160, 159, 159)), "outside the texts differ"),
            ("no text", scene(), "where the reference has none"),
        ]
        for name, reference, expected in cases:
            with self.subTest(name):
                problems = self.differences(reference, caption)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(expected in problem for problem in problems), problems)

    def test_text_where_the_reference_has_none(self):
        problems = self.differences(scene(), (20, 20, "Stokes bench", BLACK))
        self.assertTrue(problems and "where the reference has none" in problems[0], problems)

    def test_ratio_two(self):
        # At ratio 2 the margins and tolerances are twice as many device pixels.
        page = scene((20, 20, "Stokes bench", BLACK)).resize((240, 120), Image.NEAREST)
        textless = scene().resize((240, 120), Image.NEAREST)
        moved = scene((22, 20, "Stokes bench", BLACK)).resize((240, 120), Image.NEAREST)
        self.assertEqual(pictures.differences(page, textless, moved, scale=2)[0], [])
        further = scene((23, 20, "Stokes bench", BLACK)).resize((240, 120), Image.NEAREST)
        self.assertNotEqual(pictures.differences(page, textless, further, scale=2)[0], [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv, verbosity=2)
