# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""pixels_test.py SITE [chromium|firefox|webkit]: the page as drawn, read from the browser's
screenshots at device scales 1, 1.25, 1.5 and 2 (Chromium's screen scale, BiDi's device pixel
ratio; WebKitGTK's GDK_SCALE, whole numbers only): the outline's four sides equally thick and no
thinner than at 1, the prompts in their colour on the background and clear of the boxes, the
widest area whole inside the result; the colours taken from the window's table."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bidi  # noqa: E402
import cdp  # noqa: E402
import webkitgtk  # noqa: E402
from checks import check, finish  # noqa: E402
from cdp import Site, middle  # noqa: E402
from png import between, decode_png, near, runs  # noqa: E402
from table import Table  # noqa: E402

browser_kind = sys.argv[2] if len(sys.argv) > 2 else "chromium"

site = Site(sys.argv[1])
# The colours the window's table gives the background, the prompts and the outline.
table = Table()
background = table.colour("background")
prompt_ink, outline_ink = near(table.colour("prompts")), near(table.colour("outline"))
on_background = near(background)
for scale in (1, 1.25, 1.5, 2):
    if browser_kind == "webkit" and scale != round(scale):
        print(f"not in WebKitGTK: x{scale}: GTK 3 scales a display by whole numbers only")
        continue
    # The screen's own scale, as a desktop set to it gives (Chromium's emulated scale does not
    # reach the device-pixel size that the page's canvas follows).
    if browser_kind == "chromium":
        b = cdp.Browser([f"--force-device-scale-factor={scale}", "--window-size=760,640"])
    elif browser_kind == "firefox":
        b = bidi.Browser({"layout.css.devPixelsPerPx": str(scale)}, width=760, height=640)
    else:
        b = webkitgtk.Browser(scale=scale, width=760, height=640)
    try:
        b.open(site.origin + "/")
        check(f"x{scale}: the outline's canvas in device pixels",
              b.until(f"devicePixelRatio === {scale} && "
                      f"Math.abs(Shape1.width - Shape1.clientWidth * {scale}) < 1", 10))
        # The widest area there can be, calculated by a click of the mouse, which leaves the
        # focus on Clear with its cue drawn, as on the desktop.
        b.js("txtLength.value = '-3.333333E+38'; txtWidth.value = '1'")
        b.click_at(*middle(b, "cmdCalculate"))
        b.until("lblArea.textContent !== '' && document.activeElement.id === 'cmdClear'", 5)
        with_cue = decode_png(b.screenshot())[2]
        b.js("document.activeElement.blur()")
        shot = b.screenshot()
        if os.environ.get("TAVREL_SCREENSHOTS"):
            with open(f"{os.environ['TAVREL_SCREENSHOTS']}/{browser_kind}-x{scale}.png",
                      "wb") as out:
                out.write(shot)
        width, height, rows = decode_png(shot)

        def rect(name):
            r = b.js(f"(r => [r.left, r.top, r.right, r.bottom])({name}.getBoundingClientRect())")
            return [round(v * scale) for v in r]

        # The outline: across its middle, the left and right sides; down its middle, top and bottom.
        # (Shape1 stands at 256, 288 and is 193 x 113; the captions below and beside it are out
        # of these ranges.)
        middle_row = rows[round(345 * scale)]
        across = [r for r in runs(middle_row, outline_ink) if 240 * scale < r[0] < 460 * scale]
        column = round(300 * scale)
        down = [r for r in runs([row[column] for row in rows], outline_ink)
                if 280 * scale < r[0] < 405 * scale]
        sides = [across[0][1], across[-1][1], down[0][1], down[-1][1]] if len(across) >= 2 and len(down) >= 2 else []
        check(f"x{scale}: the outline's four sides equally thick", len(set(sides)) == 1, sides)
        check(f"x{scale}: no side thinner than at 1", bool(sides) and min(sides) >= 2, sides)

        # Each prompt: only its colour, the background and their blends, and its ink short of the
        # box to its right.
        blend = between(table.colour("prompts"), background)
        for prompt, box in (("Label1", "txtLength"), ("Label2", "txtWidth"), ("Label3", "lblArea")):
            left, top, right, bottom = rect(prompt)
            pixels = [rows[y][x] for y in range(top, bottom) for x in range(left, right)]
            check(f"x{scale}: {prompt} in the prompts' colour on the background",
                  all(blend(p) for p in pixels) and any(prompt_ink(p) for p in pixels))
            ink_right = max((x for y in range(top, bottom) for x in range(left, right)
                             if not on_background(rows[y][x])), default=0)
            check(f"x{scale}: {prompt} clear of {box}", ink_right < rect(box)[0],
                  (ink_right, rect(box)[0]))

        left, top, right, bottom = rect("cmdClear")
        if browser_kind != "firefox":
            check(f"x{scale}: the focus cue drawn on Clear after a click on Calculate",
                  any(with_cue[y][left:right] != rows[y][left:right] for y in range(top, bottom)))
        else:
            # :focus matches in no element of a window without the system focus, which headless
            # Firefox's never has.
            print(f"not in Firefox: x{scale}: the focus cue: its window never has the focus")

        # The result: its ink a clear pixel inside its border on the right, where the panel
        # would cut a glyph that went further.
        left, top, right, bottom = rect("lblArea")
        border = max(1, round(scale))
        face = rows[bottom - border - 1][right - border - 1]
        ink = [x for y in range(top + border, bottom - border)
               for x in range(left + border, right - border)
               if sum(abs(a - c) for a, c in zip(rows[y][x], face)) > 60]
        check(f"x{scale}: the widest area whole inside the result",
              bool(ink) and max(ink) < right - border - 1, (max(ink, default=None), right))
    finally:
        b.close()

if browser_kind == "webkit":
    # The page zoomed, as Safari's View menu or a pinch on a Mac's trackpad zooms it: WebKit keeps
    # devicePixelRatio at 1 there, so the outline is drawn at 1 and stretched, its sides blurred
    # (docs/web.md); they stay whole, alike and as thick as the zoom makes them.
    b = webkitgtk.Browser(width=1600, height=1600)
    try:
        b.open(site.origin + "/")
        ink_box = ("(() => { const d = Shape1.getContext('2d').getImageData(0, 0, Shape1.width, "
                   "Shape1.height).data; const xs = [], ys = []; for (let i = 3; i < d.length; "
                   "i += 4) if (d[i]) { xs.push((i - 3) / 4 % Shape1.width); "
                   "ys.push(Math.floor((i - 3) / 4 / Shape1.width)); } return xs.length ? "
                   "[Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)] : null; })()")
        frame = "new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"
        for zoom in (2, 4):
            b.zoom(zoom)
            b.until(frame, 5)
            box = b.until(ink_box, 10)
            check(f"{zoom * 100} %: the outline drawn", box, box)
            if not box:
                continue
            drawn_at = b.js("Shape1.width / Shape1.clientWidth")  # canvas pixels to a CSS pixel
            _, _, rows = decode_png(b.screenshot())
            x, y = b.js("(r => [r.left, r.top])(Shape1.getBoundingClientRect())")
            left, right = (round((x + v / drawn_at) * zoom) for v in box[:2])
            top, bottom = (round((y + v / drawn_at) * zoom) for v in box[2:])
            row, column = rows[(top + bottom) // 2], [r[(left + right) // 2] for r in rows]
            drawn = lambda p: p != background  # noqa: E731  # any trace of the stretched outline
            across = [r for r in runs(row, drawn) if left - zoom <= r[0] <= right]
            down = [r for r in runs(column, drawn) if top - zoom <= r[0] <= bottom]
            sides = [across[0][1], across[-1][1], down[0][1], down[-1][1]] if (
                len(across) >= 2 and len(down) >= 2) else []
            print(f"{zoom * 100} %: drawn at {drawn_at:g} and stretched; its left side "
                  f"{[p[0] for p in row[left - zoom:left + 3 * zoom]]}")
            check(f"{zoom * 100} %: the outline's four sides alike", len(set(sides)) == 1, sides)
            check(f"{zoom * 100} %: each at least its 2 px zoomed", bool(sides)
                  and min(sides) >= 2 * zoom, sides)
    finally:
        b.close()
site.stop()

finish()
