# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""webkit_test.py SITE: the web page in WebKit, the engine of Safari and of every browser on an
iPhone or iPad. As WebKitGTK's MiniBrowser runs it under WebKitWebDriver (tests/support/webkit.py):
the page starts there (its outline drawn, its worker registered, the second visit kept by it), the
keyboard's rhythm with the page's own Tab cycle, the overflow's message, Clear, prompts that cannot
be selected; and the separator of the language WebKit takes from the locale: German "7,5". In
WebKitGTK's web view (tests/support/webkitgtk.py), where the system clipboard can be read: copying
by Ctrl+C and by the result's menu, Exit, and offline use after one visit."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import webkit  # noqa: E402
import webkitgtk  # noqa: E402
from cdp import Site, middle  # noqa: E402
from cdp import wait_until  # noqa: E402
from checks import check, expect, finish  # noqa: E402

site = Site(sys.argv[1])
area = "document.getElementById('lblArea').textContent"
focused = "document.activeElement?.id"
painted = ("(() => { const c = document.getElementById('Shape1'); if (!c.width) return 0; "
           "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; let n = 0; "
           "for (let i = 3; i < d.length; i += 4) n += d[i] === 255; return n; })()")
browsers = []
locales = pathlib.Path("/nonexistent")


def focus_soon(b, want):
    return b.until(f"{focused} === '{want}' && '{want}'", 5) or b.js(focused)


try:
    b = webkit.Browser()
    browsers.append(b)
    print(f"MiniBrowser, WebKitGTK {b.version}")
    check("the page comes up in WebKit", b.open(site.origin + "/"))
    expect("the focus in the length box at start", "txtLength", focus_soon(b, "txtLength"))
    check("the outline is drawn", b.until(f"{painted} > 0", 10), b.js(painted))
    expect("in device pixels: the canvas as large as its box at the pixel ratio", True,
           b.js("Shape1.width === Math.round(Shape1.clientWidth * devicePixelRatio) && "
                "Shape1.height === Math.round(Shape1.clientHeight * devicePixelRatio)"))
    check("the worker is registered",
          b.until("navigator.serviceWorker.getRegistration().then((r) => !!r)", 20))

    # The keyboard's rhythm: type, Tab, type, Tab, Space; the area, then the focus on Clear.
    b.type("3")
    b.press("Tab")
    expect("Tab to the width box", "txtWidth", focus_soon(b, "txtWidth"))
    b.type("4")
    b.press("Tab")
    expect("Tab to Calculate", "cmdCalculate", focus_soon(b, "cmdCalculate"))
    b.press(" ")
    expect("Space on Calculate: 3 x 4", "12", b.until(f"{area} || null", 10))
    expect("and the focus on Clear", "cmdClear", focus_soon(b, "cmdClear"))
    b.press("Tab")
    b.press("Tab")
    expect("Tab from Exit wraps to the length box", "txtLength", focus_soon(b, "txtLength"))
    b.press("Tab", shift=True)
    expect("Shift+Tab from the length box wraps to Exit", "cmdExit", focus_soon(b, "cmdExit"))

    # The overflow's message, closed by its OK; then Clear.
    b.js("txtLength.value = '1E400'")
    b.click("cmdCalculate")
    check("an overflow shows its message", b.until("message.open", 5))
    check("which names the length", "length" in (b.js("messageText.textContent") or ""),
          b.js("messageText.textContent"))
    b.click("messageOk")
    check("OK closes it", b.until("!message.open", 5))
    expect("the area left as it was", "12", b.js(area))
    b.click("cmdClear")
    expect("Clear empties the window", ["", "", ""],
           b.js("[txtLength.value, txtWidth.value, lblArea.textContent]"))

    # The prompts cannot be selected: WebKit knows -webkit-user-select alone.
    expect("the prompts unselectable", "none", b.js("getComputedStyle(Label1).webkitUserSelect"))
    b.js("getSelection().selectAllChildren(document.body)")
    check("Select All leaves the prompts out", not b.js(
        "getSelection().toString().includes(Label1.textContent.trim())"), b.js("getSelection().toString()"))
    b.js("getSelection().removeAllRanges()")

    # The second visit, kept by the worker.
    check("the second visit is controlled by its worker",
          b.open(site.origin + "/") and b.until("!!navigator.serviceWorker.controller", 20))
    b.close()

    # The language WebKit takes from the process locale: German's comma.
    locales = pathlib.Path(tempfile.mkdtemp(prefix="tavrel-locales-"))
    subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", str(locales / "de_DE.UTF-8")],
                   check=True)
    for language, want, why in [("de_DE.UTF-8", "7,5", "German")]:
        b = webkit.Browser(language, locales)
        browsers.append(b)
        check(f"{why}: the page comes up", b.open(site.origin + "/"))
        b.js("(txtLength.value = '2.5', txtWidth.value = '3')")
        b.click("cmdCalculate")
        expect(f"{why} ({b.js('navigator.language')}): 2.5 x 3", want, b.until(f"{area} || null", 10))
    b.close()

    # Copying, as another program pasting reads the clipboard, Exit and offline use, in the web view.
    b = webkitgtk.Browser()
    browsers.append(b)
    check("the web view's page comes up", b.open(site.origin + "/"))
    b.js("txtLength.value = '3'; txtWidth.value = '4'")
    b.click_at(*middle(b, "cmdCalculate"))
    expect("a click on Calculate: 3 x 4", "12", b.until(f"{area} || null", 10))
    b.clipboard("before")
    b.press("c", 2)
    expect("Ctrl+C copies the area", "12",
           wait_until(lambda: (text := b.clipboard()) != "before" and text, 5) or b.clipboard())
    b.clipboard("before")
    b.click_at(*middle(b, "lblArea"), button="right")
    check("a right click on the result opens its menu", b.until("!copyMenu.hidden", 5))
    b.click_at(*middle(b, "copyItem"))
    expect("its Copy copies the area", "12",
           wait_until(lambda: (text := b.clipboard()) != "before" and text, 5) or b.clipboard())
    expect("and closes, the focus back where it was", [True, "cmdClear"],
           [b.until("copyMenu.hidden", 5), focus_soon(b, "cmdClear")])

    # Offline after one visit: the worker serves the page with the server stopped.
    check("the page is controlled by its worker on the second visit",
          b.until("navigator.serviceWorker.ready.then(() => true)", 20)
          and b.open(site.origin + "/") and b.until("!!navigator.serviceWorker.controller", 20))
    site.stop()
    check("offline, the page comes up", b.open(site.origin + "/"))
    b.js("txtLength.value = '12345'; txtWidth.value = '6789'")
    b.click_at(*middle(b, "cmdCalculate"))
    expect("offline, 12345 x 6789", "8.381021E+07", b.until(f"{area} || null", 10))

    # Exit: WebKit lets a page opened at its address close itself; else the line says so.
    b.js("cmdExit.focus()")
    b.press("Enter")
    gone = b.until("!document.getElementById('Form1')", 5)
    closed = b.page_closed()
    check("Exit ends the program: its controls gone, its window closed or the line shown",
          gone and (closed or b.js("!document.getElementById('ended').hidden")))
    print("Exit closed the page's window" if closed else "Exit showed its line")
    b.press("Enter")
    b.press("Tab")
    expect("no error in the page, nor after Exit", [], b.page_errors())
finally:
    for each in browsers:
        each.close()
    site.stop()
    shutil.rmtree(locales, ignore_errors=True)

finish()
