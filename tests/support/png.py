# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""png.py: what the browser tests read of a screenshot: its pixels, and the runs of a colour in a
line of them; the colours themselves are the window's table's (table.py)."""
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


def near(colour, tolerance=60):
    """Whether a pixel is `colour`, each channel within `tolerance` (a screenshot's rounding)."""
    return lambda pixel: all(abs(p - c) <= tolerance for p, c in zip(pixel, colour))


def between(one, other, tolerance=60):
    """Whether a pixel is `one`, `other` or a blend of the two (antialiased ink on its ground),
    each channel between theirs, within `tolerance`."""
    return lambda pixel: all(min(a, b) - tolerance <= p <= max(a, b) + tolerance
                             for p, a, b in zip(pixel, one, other))


def runs(line, which):
    """The runs of pixels `which` holds of in a line, as (start, length)."""
    found, start = [], None
    for i, pixel in enumerate(line + [None]):
        if pixel is not None and which(pixel) and start is None:
            start = i
        elif (pixel is None or not which(pixel)) and start is not None:
            found.append((start, i - start))
            start = None
    return found
