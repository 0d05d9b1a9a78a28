# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""text_size_test.py SITE [chromium|firefox]: the page keeps the user's text size wherever it is
shown. Zoomed to 200 % and 400 % of a 1280 x 800 window (a viewport of 640 x 400 and 320 x 200
CSS pixels at 2 and 4 device pixels to one) the controls' and the area's text keep their size at
100 % and nothing scrolls sideways: the window where it fits across, else the same controls in
one column, each prompt above its box, in the same tab order, the outline drawn where the column
puts it. On a phone (360 x 640, a coarse pointer) boxes and buttons are at least 44 pixels high
with 16-pixel text, the boxes plain text that nothing capitalises or corrects, and a long press
on the result opens its menu, which the lifted finger leaves open; before the rules come, the
phone's window already stands in its column."""
import json
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bidi  # noqa: E402
import cdp  # noqa: E402
from checks import check, expect, finish  # noqa: E402
from cdp import Site, middle  # noqa: E402
from png import decode_png, near, runs  # noqa: E402
from table import Table  # noqa: E402

site = Site(sys.argv[1])
# The prompts' and the outline's colours, the window's table's.
table = Table()
prompt_ink, outline_ink = near(table.colour("prompts")), near(table.colour("outline"))
b = cdp.Browser() if (sys.argv[2] if len(sys.argv) > 2 else "chromium") == "chromium" else bidi.Browser()
chromium = b.kind == "chromium"
area = "lblArea.textContent"
STOPS = ["txtLength", "txtWidth", "cmdCalculate", "cmdClear", "cmdExit"]
# Every control and the outline's canvas, by id, with its box in CSS pixels and its text's size.
BOXES = ("Object.fromEntries(['Label1', 'txtLength', 'Label2', 'txtWidth', 'Label3', 'lblArea', "
         "'cmdCalculate', 'cmdClear', 'cmdExit', 'Label5', 'Label4'].map(id => { "
         "const e = document.getElementById(id), r = e.getBoundingClientRect(); "
         "return [id, {left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX, "
         "bottom: r.bottom + scrollY, px: parseFloat(getComputedStyle(e).fontSize)}]; }))")


def show(width, height, ratio, touch=False):
    """The page in a viewport of `width` x `height` CSS pixels at `ratio` device pixels to one, as
    a zoomed desktop window or a phone shows it, with a coarse pointer where `touch`."""
    if chromium:
        b.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
               deviceScaleFactor=ratio, mobile=touch)
        b.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
    else:
        # Firefox takes its pointer from the profile: a new browser where it changes.
        if b.prefs.get("ui.primaryPointerCapabilities") != (1 if touch else 2):
            b.restart({"ui.primaryPointerCapabilities": 1 if touch else 2})
        b.viewport(width, height, ratio)
    check(f"{width} x {height}: the page comes up", b.open(site.origin + "/"))
    expect(f"{width} x {height}: a coarse pointer {'seen' if touch else 'not seen'}", touch,
           b.js("matchMedia('(pointer: coarse)').matches"))
    return b.js(BOXES)


FINGER = {"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}}


def finger_down(x, y):
    if chromium:
        b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    else:
        b.call("input.performActions", context=b.context, actions=[{**FINGER, "actions": [
            {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
            {"type": "pointerDown", "button": 0}]}])


def finger_up():
    if chromium:
        b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    else:
        b.call("input.performActions", context=b.context, actions=[{**FINGER, "actions": [
            {"type": "pointerUp", "button": 0}]}])


def calculate(length, width):
    """Both texts in their boxes, then a real click on Calculate, scrolled into view first."""
    b.js(f"txtLength.value = {json.dumps(length)}; txtWidth.value = {json.dumps(width)}; "
         "cmdCalculate.scrollIntoView({block: 'center'})")
    b.click_at(*middle(b, "cmdCalculate"))
    return b.until(f"{area} !== ''", 10) and b.js(area)


def tab_order():
    """The focus stops that Tab visits from the length box."""
    b.js("txtLength.focus()")
    visited = [b.js("document.activeElement.id")]
    for _ in STOPS[1:]:
        b.press("Tab")
        b.until(f"document.activeElement.id !== {json.dumps(visited[-1])}", 5)
        visited.append(b.js("document.activeElement.id"))
    return visited


def nothing_sideways(what):
    check(f"{what}: nothing scrolls sideways",
          b.js("document.documentElement.scrollWidth <= document.documentElement.clientWidth"),
          b.js("[document.documentElement.scrollWidth, document.documentElement.clientWidth]"))
    check(f"{what}: every caption whole", b.js(
        "[...document.querySelectorAll('#Form1 button')].every(x => x.scrollWidth <= x.clientWidth)"))
    boxes = b.js(BOXES)
    room = b.js("document.documentElement.clientWidth")
    outside = [name for name, box in boxes.items() if box["right"] > room or box["left"] < 0]
    expect(f"{what}: every control inside the page's width", [], outside)


def outline_drawn(what, ratio):
    """The outline's four sides in the screenshot, as thick as each other, the diagram's words
    clear of it: read at the outline's middle row and column, with it scrolled into view."""
    b.js("Label4.scrollIntoView({block: 'end'})")
    b.until("Math.abs(Label4.getBoundingClientRect().bottom - innerHeight) < 2 || scrollY === 0", 5)
    width, height, rows = decode_png(b.screenshot())
    word = b.js("(r => [r.left, r.top, r.right, r.bottom])(Label5.getBoundingClientRect())")
    # The outline's middle row: the one through the middle of Width, which stands beside it.
    y = round((word[1] + word[3]) / 2 * ratio)
    across = [r for r in runs(rows[y], outline_ink) if r[0] > word[2] * ratio] if 0 <= y < height else []
    x = (across[0][0] + across[-1][0]) // 2 if len(across) >= 2 else 0
    # Down its middle column: the nearest outline above that row and below it, its top and bottom.
    column = runs([row[x] for row in rows], outline_ink) if len(across) >= 2 else []
    down = [r for r in column if r[0] < y][-1:] + [r for r in column if r[0] > y][:1]
    sides = [across[0][1], across[-1][1]] + [r[1] for r in down]
    check(f"{what}: the outline drawn beside Width, its sides as thick as each other",
          len(across) >= 2 and len(down) == 2 and len(set(sides)) == 1, (across, down))
    ink = [x for x in range(0, min(width, round(word[2] * ratio) + 1))
           if any(prompt_ink(rows[yy][x]) for yy in
                  range(max(0, round(word[1] * ratio)), min(height, round(word[3] * ratio))))]
    check(f"{what}: Width's ink short of the outline", bool(ink) and bool(across) and
          max(ink) < across[0][0], (max(ink, default=None), across[:1]))


try:
    # 100 %: the sizes the zoomed page must keep.
    at100 = show(1280, 800, 1)
    control_px, prompt_px = at100["txtLength"]["px"], at100["Label1"]["px"]
    calculate("3", "4")
    area_px = b.js("parseFloat(getComputedStyle(lblArea).fontSize)")

    for zoom, width, height in [(200, 640, 400), (400, 320, 200)]:
        what = f"{zoom} %"
        boxes = show(width, height, zoom / 100)
        for name in ("txtLength", "txtWidth", "cmdCalculate", "cmdClear", "cmdExit"):
            expect(f"{what}: {name}'s text at its size at 100 %", control_px, boxes[name]["px"])
        for name in ("Label1", "Label2", "Label3", "Label4", "Label5"):
            check(f"{what}: {name} no smaller than at 100 %", boxes[name]["px"] >= prompt_px,
                  boxes[name]["px"])
        expect(f"{what}: 3 x 4", "12", calculate("3", "4"))
        expect(f"{what}: the area's text at its size at 100 %", area_px,
               b.js("parseFloat(getComputedStyle(lblArea).fontSize)"))
        nothing_sideways(what)
        expect(f"{what}: the tab order", STOPS, tab_order())
        if zoom == 200:
            # The window still fits across: the table's places, prompts beside their boxes.
            same = [n for n in boxes if (boxes[n]["left"], boxes[n]["top"]) !=
                    (at100[n]["left"], at100[n]["top"])]
            expect(f"{what}: the window as at 100 %", [], same)
        else:
            for prompt, box in (("Label1", "txtLength"), ("Label2", "txtWidth"),
                                ("Label3", "lblArea")):
                check(f"{what}: {prompt} on its line above {box}",
                      boxes[prompt]["bottom"] <= boxes[box]["top"] + 0.5 and
                      abs(boxes[prompt]["left"] - boxes[box]["left"]) < 0.5,
                      (boxes[prompt], boxes[box]))
            tops = [boxes[n]["top"] for n in ("txtLength", "txtWidth", "lblArea", "cmdCalculate")]
            check(f"{what}: the boxes, the area and the buttons top to bottom",
                  tops == sorted(tops) and len(set(tops)) == 4, tops)
            outline_drawn(what, zoom / 100)

    # A phone: touch-sized controls, in one column, the text at 16 px.
    boxes = show(360, 640, 3, touch=True)
    # Before the rules come, the window already stands in that column, near enough that it
    # does not jump when they lay it out (at most a row's height; from the table's places to
    # the column it moved 100 pixels and more).
    gate = threading.Event()
    gated = Site(sys.argv[1], gate=gate)
    try:
        b.navigate(gated.origin + "/")
        early = b.js(BOXES)
        check("a phone, before the rules: not ready yet", b.js(
            "document.documentElement.dataset.ready === undefined"))
        gate.set()
        b.until("document.documentElement.dataset.ready !== undefined", 20)
    finally:
        gate.set()
        gated.stop()
    check("a phone, before the rules: Length's prompt above its box",
          early["Label1"]["bottom"] <= early["txtLength"]["top"] + 0.5, early["Label1"])
    moved = {n: round(max(abs(early[n][k] - boxes[n][k]) for k in ("left", "top", "right")))
             for n in boxes if not n.startswith("Label")}
    expect("a phone: nothing moves more than a row when the rules come", {},
           {n: d for n, d in moved.items() if d > 48})
    nothing_sideways("a phone")
    heights = b.js("Object.fromEntries(['txtLength', 'txtWidth', 'cmdCalculate', 'cmdClear', "
                   "'cmdExit'].map(id => [id, document.getElementById(id).offsetHeight]))")
    short = {name: h for name, h in heights.items() if h < 44}
    expect("a phone: every box and button at least 44 px high", {}, short)
    small = {n: boxes[n]["px"] for n in ("txtLength", "txtWidth") if boxes[n]["px"] < 16}
    expect("a phone: the boxes' text at least 16 px", {}, small)
    expect("a phone: the boxes plain text, nothing capitalised or corrected",
           [["text", "none", "off", "false"]] * 2,
           b.js("[txtLength, txtWidth].map(x => [x.type, x.getAttribute('autocapitalize'), "
                "x.getAttribute('autocorrect'), x.getAttribute('spellcheck')])"))
    check("a phone: one column, Length's prompt above its box",
          boxes["Label1"]["bottom"] <= boxes["txtLength"]["top"] + 0.5, (boxes["Label1"],
                                                                         boxes["txtLength"]))
    expect("a phone: 12345 x 6789", "8.381021E+07", calculate("12345", "6789"))
    check("a phone: the area at least 16 px", b.js("parseFloat(getComputedStyle(lblArea).fontSize)")
          >= 16)
    outline_drawn("a phone", 3)
    # A long press: a finger held on the result, lifted once the menu is there.
    b.js("lblArea.scrollIntoView({block: 'center'})")
    finger_down(*middle(b, "lblArea"))
    opened = b.until("!copyMenu.hidden", 10)
    finger_up()
    check("a phone: a long press on the result opens its menu", opened)
    check("a phone: the menu's Copy takes the focus, and lifting the finger copies nothing",
          b.until("document.activeElement.id === 'copyItem'", 5) and not b.js("copyMenu.hidden"))
    b.press("Escape")
    check("a phone: Escape closes it", b.until("copyMenu.hidden", 5))
    expect("no error in the page", [], b.page_errors())
finally:
    b.close()
    site.stop()

finish()
