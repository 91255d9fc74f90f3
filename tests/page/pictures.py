"""The page's picture against the desktop's reference picture of the same state.

Text is drawn by two different rasterizers (the toolkit's and the browser's), so its pixels cannot
agree; everything else must. Where the page draws text is found from the page itself: a second
screenshot with every glyph made transparent (-webkit-text-fill-color) differs from the first
exactly at the page's text. Each piece of that ink (its parts within two pixels of each other, at
ratio 1) makes a text slot: the ink's box, two pixels more on every side and a fiftieth of its
width more on the left and the right, as much as a line's length may differ (below). Outside the
slots the page and the reference must be the same, pixel for pixel. Inside
each slot the text is compared by where it is: the ink's bounding box, and each of its lines (the
rows with ink, and the left and right end of each), within two pixels of the reference's, and the
ink's colour. So a caption that breaks into other lines, moves, changes size by more than a pixel or
two or takes another colour fails, and so does any difference of a border, a mark or a shape.
"""

import math
import pathlib

from PIL import Image, ImageChops, ImageDraw, ImageFilter

MARGIN = 2          # pixels at ratio 1 around the page's ink in which text may differ
TOLERANCE = 2       # pixels at ratio 1 by which the ink's boxes and lines may differ
WIDTH = 0.02        # share of a line's width by which its length may differ, besides TOLERANCE
INK = 80            # a pixel is ink when a channel differs by this much from the text-less picture
COLOUR = 64         # largest difference of a channel between the two texts' darkest ink


def channel_max(difference):
    """The largest of the three channels of a difference picture, as one grey picture."""
    r, g, b = difference.split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b)


def mask(grey, threshold):
    return grey.point(lambda v: 255 if v >= threshold else 0)


def components(slots):
    """The boxes of the connected parts of a mask (4-neighbours), left to right, top to bottom."""
    width, height = slots.size
    data = bytearray(slots.tobytes())
    boxes = []
    position = data.find(255)
    while position >= 0:
        stack = [position]
        data[position] = 0
        x0 = x1 = position % width
        y0 = y1 = position // width
        while stack:
            p = stack.pop()
            x, y = p % width, p // width
            x0, x1, y0, y1 = min(x0, x), max(x1, x), min(y0, y), max(y1, y)
            for q, ok in ((p - 1, x > 0), (p + 1, x < width - 1), (p - width, y > 0), (p + width, y < height - 1)):
                if ok and data[q] == 255:
                    data[q] = 0
                    stack.append(q)
        boxes.append((x0, y0, x1 + 1, y1 + 1))
        position = data.find(255, position)
    return boxes


def lines(ink):
    """The lines of a piece of text: runs of rows with ink, each as its box (left, top, right, bottom)."""
    width, height = ink.size
    rows = ink.tobytes()
    found = []
    top = None
    for y in range(height + 1):
        row = rows[y * width:(y + 1) * width] if y < height else b""
        if row.strip(b"\0"):
            if top is None:
                top = y
        elif top is not None:
            left, _, right, _ = ink.crop((0, top, width, y)).getbbox()
            found.append((left, top, right, y))
            top = None
    return found


def strongest(picture, grey, ink_mask):
    """The colour of the ink's pixel that differs most from the text-less picture."""
    best = None
    for value, colour, inked in zip(grey.getdata(), picture.getdata(), ink_mask.getdata()):
        if inked and (best is None or value > best[0]):
            best = (value, colour)
    return best[1] if best else None


def close(a, b, tolerance):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def same_place(mine, theirs, tolerance):
    """Whether two pieces of ink, each (left, top, right, bottom), stand in the same place: top and
    bottom within the tolerance; the start, the end or the middle within it (whichever the text is
    aligned to); the length within the tolerance and WIDTH of it. The desktop places each glyph at a
    whole pixel and the browser at its exact advance: the bench's lines come out up to 2 pixels
    (at ratio 2, 3 device pixels, a sixtieth) longer or shorter; a moved, wrapped or rescaled text
    differs by far more."""
    (l0, t0, r0, b0), (l1, t1, r1, b1) = mine, theirs
    anchored = min(abs(l0 - l1), abs(r0 - r1), abs((l0 + r0) - (l1 + r1)) / 2) <= tolerance
    length = abs((r0 - l0) - (r1 - l1)) <= tolerance + WIDTH * (r1 - l1)
    return anchored and length and abs(t0 - t1) <= tolerance and abs(b0 - b1) <= tolerance


def compare_text(box, page, reference, textless, scale):
    """What is wrong with the text in one slot, or None."""
    crop = [picture.crop(box) for picture in (page, reference, textless)]
    page_grey = channel_max(ImageChops.difference(crop[0], crop[2]))
    reference_grey = channel_max(ImageChops.difference(crop[1], crop[2]))
    page_ink, reference_ink = mask(page_grey, INK), mask(reference_grey, INK)
    tolerance = TOLERANCE * scale
    page_box, reference_box = page_ink.getbbox(), reference_ink.getbbox()
    at = f"text at {box[0] / scale:g},{box[1] / scale:g} {(box[2] - box[0]) / scale:g} x {(box[3] - box[1]) / scale:g}"
    if page_box is None and reference_box is None:
        return None  # a faint fringe on both sides
    if page_box is None:
        return f"{at}: the reference has text where the page draws only a faint fringe"
    if reference_box is None:
        return f"{at}: the page draws text where the reference has none"
    if not same_place(page_box, reference_box, tolerance):
        return f"{at}: its ink lies within {page_box}, the reference's within {reference_box} (pixels of the slot)"
    page_lines, reference_lines = lines(page_ink), lines(reference_ink)
    if len(page_lines) != len(reference_lines):
        return f"{at}: {len(page_lines)} lines of ink, the reference has {len(reference_lines)}"
    for n, (mine, theirs) in enumerate(zip(page_lines, reference_lines), 1):
        if not same_place(mine, theirs, tolerance):
            return f"{at}: line {n} spans columns {mine[0]}-{mine[2]}, rows {mine[1]}-{mine[3]}; the reference's " \
                   f"columns {theirs[0]}-{theirs[2]}, rows {theirs[1]}-{theirs[3]}"
    page_colour = strongest(crop[0], page_grey, page_ink)
    reference_colour = strongest(crop[1], reference_grey, reference_ink)
    if not close(page_colour, reference_colour, COLOUR):
        return f"{at}: its ink is #{bytes(page_colour).hex()}, the reference's #{bytes(reference_colour).hex()}"
    return None


def differences(page, textless, reference, scale=1):
    """Compares; returns (problems, picture of the differences or None)."""
    if page.size != reference.size:
        return [f"the page's picture is {page.size[0]} x {page.size[1]}, the reference "
                f"{reference.size[0]} x {reference.size[1]}"], None
    text = mask(channel_max(ImageChops.difference(page, textless)), 1)
    widened = Image.new("L", page.size, 0)
    for x0, y0, x1, y1 in components(text.filter(ImageFilter.MaxFilter(2 * MARGIN * scale + 1))):
        widen = math.ceil(WIDTH * (x1 - x0))
        ImageDraw.Draw(widened).rectangle((max(0, x0 - widen), y0, min(page.size[0], x1 + widen) - 1, y1 - 1), fill=255)
    # Slots that touch are one (the words of a line): a word's neighbour is not taken for its ink.
    boxes = components(widened)
    slots = Image.new("L", page.size, 0)
    for x0, y0, x1, y1 in boxes:
        ImageDraw.Draw(slots).rectangle((x0, y0, x1 - 1, y1 - 1), fill=255)
    outside = ImageChops.subtract(mask(channel_max(ImageChops.difference(page, reference)), 1), slots)
    problems = []
    wrong = outside.getbbox()
    if wrong:
        count = sum(1 for v in outside.getdata() if v)
        problems.append(f"{count} pixels outside the texts differ, within {wrong[0]},{wrong[1]} "
                        f"{wrong[2] - wrong[0]} x {wrong[3] - wrong[1]} (device pixels)")
    wrong_texts = []
    for box in boxes:
        problem = compare_text(box, page, reference, textless, scale)
        if problem:
            problems.append(problem)
            wrong_texts.append(box)
    if not problems:
        return [], None
    # Differing pixels in red, wrong texts framed in magenta, over a faded copy of the reference.
    faded = Image.eval(reference.convert("L"), lambda v: 160 + v * 95 // 255).convert("RGB")
    faded.paste((255, 0, 0), mask=outside)
    draw = ImageDraw.Draw(faded)
    for x0, y0, x1, y1 in wrong_texts:
        draw.rectangle((x0 - 1, y0 - 1, x1, y1), outline=(255, 0, 255))
    return problems, faded


def check(page, textless, reference_file, out_dir, name, scale=1):
    """None when the page shows the reference; otherwise the message, with the page's picture and
    the differences written into out_dir and named in it."""
    reference = Image.open(reference_file).convert("RGB")
    out = pathlib.Path(out_dir)
    actual_file, diff_file = out / f"{name}.actual.png", out / f"{name}.diff.png"
    for old in (actual_file, diff_file):
        old.unlink(missing_ok=True)
    problems, marked = differences(page, textless, reference, scale)
    if not problems:
        return None
    out.mkdir(parents=True, exist_ok=True)
    page.save(actual_file)
    written = f"page: {actual_file}"
    if marked:
        marked.save(diff_file)
        written += f", differences (red pixels, magenta texts): {diff_file}"
    return f"{name} differs from {reference_file}: " + "; ".join(problems[:8]) + \
           (f"; and {len(problems) - 8} more" if len(problems) > 8 else "") + f". {written}"
