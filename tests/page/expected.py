"""What a run of the bench shows, the same on every backend that the checks drive (the browser page
and the Windows program): the layout's places of the moving shapes, the fall steps, and the numbers
and texts the runtime makes of them."""

import math
import struct

BALL_START = 1560   # twips: the Top of Shape4 and of mark 1 in the layout
MARK2_START = 5520  # twips: the Top of Shape5 in the layout
TWIPS_PER_PIXEL = 15
STEPS = {1: 1, 2: 3, 3: 6, 4: 22}  # twips a fall tick at 10, 20, 30 and 50 degrees


def px(twips):
    """The pixel that a position in twips is drawn at, 15 twips a pixel, halves away from zero."""
    return math.floor(twips / TWIPS_PER_PIXEL + 0.5)


def single(value):
    """A number rounded to single precision, as the runtime keeps times of day and Tops."""
    return struct.unpack("f", struct.pack("f", value))[0]


def number_text(value):
    """The runtime's text of a number: the shortest that reads back, with a decimal comma."""
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", ",")


def expected_fall(mark2, option):
    """What the desktop shows when ВЫКЛ comes as the ball reaches mark 2: the fall ticks, the ball's
    Top and the display of the last stopwatch tick, on a clock 10 ms a tick from 36000 s."""
    step = STEPS[option]
    ticks = math.ceil((mark2 - BALL_START) / step)
    at_last_stopwatch_tick = single(single(36000.0) + single(single(0.01) * (ticks // 10 * 10)))
    return ticks, BALL_START + ticks * step, number_text(at_last_stopwatch_tick - 36000.0)
