# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""png.py: what the browser tests read of a screenshot: its pixels, and the runs of red in a
line of them (the prompts' and the outline's colour)."""
import io

# Debian's Pillow (python3-pil) decodes the screenshots: every PNG the browsers write, whatever
# its colour type, filters or interlace.
from PIL import Image


def decode_png(data):
    """(width, height, rows of (r, g, b) tuples) of a PNG."""
    image = Image.open(io.BytesIO(data)).convert("RGB")
    width, height = image.size
    pixels = list(image.getdata())
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def red(pixel):
    return pixel[0] > 200 and pixel[1] < 60 and pixel[2] < 60


def runs(line, which=None):
    """The runs of pixels `which` holds of (red ones by default) in a line, as (start, length)."""
    which = which or red
    found, start = [], None
    for i, pixel in enumerate(line + [(0, 0, 0)]):
        if which(pixel) and start is None:
            start = i
        elif not which(pixel) and start is not None:
            found.append((start, i - start))
            start = None
    return found
