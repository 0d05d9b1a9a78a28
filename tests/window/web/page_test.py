# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""page_test.py SITE NATIVE_EVAL [chromium|firefox]: the web page in headless Chromium (over the
DevTools protocol) or Firefox ESR (over WebDriver BiDi), driven by keys and clicks as a user
drives it: the areas against the native tavrel-eval, the focus rhythm, Tab kept in the
window, Enter once per press and never with a modifier or in a box, Escape, clicks that move
nothing, Clear, overflow messages, the language's separator, copying, the accessibility tree,
the outline's pixels at several device scales, Exit, offline use after one visit, and nothing
requested from elsewhere nor refused by the page's Content-Security-Policy."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bidi  # noqa: E402
import cdp  # noqa: E402
from checks import check, expect, failures, finish  # noqa: E402
from cdp import Site, middle  # noqa: E402
from table import Table  # noqa: E402

site_dir, native_eval = sys.argv[1], sys.argv[2]
browser_kind = sys.argv[3] if len(sys.argv) > 3 else "chromium"


def native_area(length, width, separator="."):
    """What the native build answers: the area, or "overflow"."""
    run = subprocess.run([native_eval, "--separator", separator, length, width],
                         capture_output=True, text=True, check=False)
    return run.stdout.strip()


site = Site(site_dir)
b = cdp.Browser() if browser_kind == "chromium" else bidi.Browser()
chromium = b.kind == "chromium"


# What each browser sets its own way: the language the page is read in, the text size, the
# screen.
def set_language(language):
    if chromium:
        b.call("Emulation.setUserAgentOverride", userAgent=b.js("navigator.userAgent"),
               acceptLanguage=language)
    else:
        b.restart({"intl.accept_languages": language})


def set_text_size(pixels):
    if chromium:
        b.call("Page.setFontSizes", fontSizes={"standard": pixels, "fixed": 13})
    else:
        b.restart({"font.size.variable.x-western": pixels})


def set_minimum_text_size(pixels):
    """The browser's minimum font size, a profile setting in both: a new browser."""
    b.restart({"webkit.webprefs.minimum_font_size": pixels} if chromium
              else {"font.minimum-size.x-western": pixels})


def set_screen(width, height, ratio=1):
    if chromium:
        b.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
               deviceScaleFactor=ratio, mobile=False)
    else:
        b.viewport(width, height, ratio)
focused = "document.activeElement?.id"
area = "document.getElementById('lblArea').textContent"


def not_in_firefox(what, why):
    """A check that headless Firefox cannot take, said as the run goes."""
    print(f"not in Firefox: {what}: {why}")


# In headless Firefox the window never has the system focus, and then keys do not press a
# focused button (Space, or Enter where the page leaves it to the browser), nor does Ctrl+C
# reach the page; measured with a plain page of one button over WebDriver BiDi.
NO_FOCUS = "headless Firefox's window never has the system focus, and keys then press no button"


def focus_soon(want, deadline=5):
    """The focused control's id, once it is `want` (the browser may move the focus a task later,
    as a closing dialog hands it back), or as it is at the deadline."""
    return b.until(f"{focused} === '{want}' && '{want}'", deadline) or b.js(focused)


def fresh():
    """The page as a new visit shows it; whether it came up with the focus in the length box."""
    b.open(site.origin + "/")
    return b.until("document.activeElement?.id === 'txtLength'", 10)


def fill(length, width):
    """Types both texts into the boxes with the keyboard, ending with the focus on Calculate.
    Each key waits for what the one before it did to show, as a person looking does: a key sent
    while the focus is still moving goes to wherever it is (once, under load, the length's Tab
    was lost, and the width went into the length box). A step that never shows fails here."""
    b.js("document.getElementById('txtLength').focus()")
    b.js("document.getElementById('txtLength').select()")
    check("the length box has the focus to type into", focus_soon("txtLength") == "txtLength")
    b.type(length)
    check(f"{length} typed", b.until(f"txtLength.value === {json.dumps(length)}", 5))
    b.press("Tab")
    check("Tab to the width box", focus_soon("txtWidth") == "txtWidth",
          b.js(f"[{focused}, txtLength.value, txtWidth.value, message.open]"))
    # Tab selects a box's text for typing over, but not in a headless Firefox without the focus.
    b.js("document.getElementById('txtWidth').select()")
    b.type(width)
    check(f"{width} typed", b.until(f"txtWidth.value === {json.dumps(width)}", 5))
    b.press("Tab")
    check("Tab to Calculate", focus_soon("cmdCalculate") == "cmdCalculate")


try:
    fresh()
    expect("the title", "Area of a Tavrel", b.js("document.title"))
    expect("the focus in the length box at start", "txtLength", focus_soon("txtLength"))
    expect("the client area at 96 dpi",
           [707, 602], b.js("[Form1.offsetWidth, Form1.offsetHeight]"))

    # What the announcer is given, kept as it comes: it empties itself a while later.
    b.js("window.said = []; new MutationObserver(() => announcer.textContent && "
         "said.push(announcer.textContent)).observe(announcer, {childList: true, subtree: true,"
         " characterData: true}), 0")
    # Areas by the keyboard, each against the native build's answer.
    for length, width, why in [("3", "4", "the plainest case"),
                               ("12345", "6789", "seven digits then the exponent"),
                               (" 1 5 ", "2", "blanks anywhere"),
                               ("&H10", "1E2", "hexadecimal and an exponent"),
                               ("abc", "5", "no number: zero"),
                               ("-2.5", "4", "a sign and a fraction")]:
        b.js("document.getElementById('cmdClear').click()")
        fill(length, width)
        expect(f"Calculate reached by Tab ({why})", "cmdCalculate", focus_soon("cmdCalculate"))
        b.press("Enter")
        expect(f"{length!r} x {width!r}: {why}", native_area(length, width),
               b.until(f"{area} || null", 5))
        expect(f"the focus on Clear after Calculate ({why})", "cmdClear", focus_soon("cmdClear"))
    expect("the area announced", "Area -10", b.js("said.at(-1)"))
    expect("the result named with its number", "Area -10", b.js("lblArea.getAttribute('aria-label')"))
    check("the announcement taken away a while later, for browse mode to find no old one",
          b.until("announcer.textContent === ''", 20))

    # Enter: once per press, never a held key's repeats, never with a modifier, never in a box.
    b.js("document.getElementById('cmdClear').click()")
    fill("3", "4")
    b.key_down("Enter")
    for _ in range(4):
        b.key_down("Enter", repeat=True)
    b.key_up("Enter")
    expect("Enter held on Calculate leaves the area shown", "12", b.js(area))
    expect("and the focus on Clear", "cmdClear", focus_soon("cmdClear"))
    for modifiers, name in [(2, "Ctrl"), (8, "Shift"), (1, "Alt")]:
        b.js("document.getElementById('cmdCalculate').focus()")
        b.js("document.getElementById('lblArea').textContent = ''")
        b.press("Enter", modifiers)
        expect(f"{name}+Enter on Calculate presses nothing", "", b.js(area))
    b.js("document.getElementById('txtWidth').focus()")
    b.press("Enter")
    expect("Enter in a box presses nothing", "", b.js(area))
    b.js("document.getElementById('cmdCalculate').focus()")
    if chromium:
        b.key_down(" ")
        b.key_up(" ")
    else:
        not_in_firefox("Space on Calculate", NO_FOCUS)
        b.js("cmdCalculate.click()")
    expect("Space on Calculate presses it once", ["12", "cmdClear"], [b.js(area), focus_soon("cmdClear")])
    b.press("Escape")
    expect("Escape does nothing", ["12", "cmdClear"], [b.js(area), focus_soon("cmdClear")])

    # Tab and Shift+Tab cycle the five controls and stay in the window; the page moves the focus
    # on every press, never the browser, whose own Tab may skip buttons (Safari on a Mac).
    b.js("window.tabs = []; window.addEventListener('keydown', (e) => e.key === 'Tab' && "
         "tabs.push(e.defaultPrevented))")
    b.js("document.getElementById('cmdExit').focus()")
    b.press("Tab")
    expect("Tab from Exit wraps to the length box", "txtLength", focus_soon("txtLength"))
    b.press("Tab", 8)
    expect("Shift+Tab from the length box wraps to Exit", "cmdExit", focus_soon("cmdExit"))
    for want in ["txtLength", "txtWidth", "cmdCalculate", "cmdClear", "cmdExit"]:
        b.press("Tab")
        focus_soon(want)
    for want in ["cmdClear", "cmdCalculate", "txtWidth", "txtLength", "cmdExit"]:
        b.press("Tab", 8)
        expect(f"Shift+Tab goes round to {want}", want, focus_soon(want))
        if want.startswith("txt"):
            check(f"{want} reached by Tab has its text selected, to be typed over",
                  b.js(f"{want}.value !== '' && {want}.selectionStart === 0 && "
                       f"{want}.selectionEnd === {want}.value.length"), b.js(f"{want}.value"))
    expect("every Tab moved by the page itself", [True] * 12, b.js("tabs"))
    # From a focus outside the five controls, where a click on the page around the window puts
    # it: Tab enters the window at its first control and Shift+Tab at its last, never leaving it.
    beside = b.js("(({ right, top }) => [(right + innerWidth) / 2, top + 10])"
                  "(Form1.getBoundingClientRect())")
    for key, modifiers, want in [("Tab", 0, "txtLength"), ("Tab", 8, "cmdExit")]:
        b.js("cmdClear.focus()")
        b.click_at(*beside)
        check("a click beside the window takes the focus out of its controls",
              b.until("document.activeElement === document.body", 5), b.js(focused))
        b.press(key, modifiers)
        expect(f"{'Shift+' if modifiers else ''}Tab from outside the controls goes to {want}",
               want, focus_soon(want))
    b.js("cmdExit.focus()")

    # A press on a prompt, the result, the diagram or the background moves no focus.
    for target in ["Label1", "Label2", "Label3", "lblArea", "Label4"]:
        b.click_at(*middle(b, target))
        expect(f"a click on {target} leaves the focus on Exit", "cmdExit", focus_soon("cmdExit"))
    b.click_at(600, 100)
    expect("a click on the background leaves the focus", "cmdExit", focus_soon("cmdExit"))

    # Copying the area: Ctrl+C anywhere outside a box's selection.
    if chromium:
        b.browser_call("Browser.grantPermissions", origin=site.origin,
                       permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    if chromium:
        b.js("navigator.clipboard.writeText('before')")
        b.js("document.getElementById('cmdClear').focus()")
        b.press("c", 2)
        expect("Ctrl+C copies the area", "12", b.until("navigator.clipboard.readText()"
                                                       ".then(t => t === 'before' ? null : t)", 5))
    else:
        not_in_firefox("Ctrl+C", "sent over WebDriver BiDi it does not reach the page")

    # The result's menu: its one item copies the area, the focus stays where it was; with the
    # result empty the item is greyed.
    menu_state = "[copyMenu.hidden, copyItem.textContent, copyItem.disabled]"
    b.js("navigator.clipboard.writeText('before')")
    b.js("document.getElementById('cmdClear').focus()")
    b.click_at(*middle(b, "lblArea"), button="right")
    expect("the result's menu opens with its item", [False, "Copy", False], b.js(menu_state))
    b.click_at(*middle(b, "copyItem"))
    expect("its Copy copies the area", "12", b.until("navigator.clipboard.readText()"
                                                     ".then(t => t === 'before' ? null : t)", 5))
    expect("and closes, the focus back where it was", [True, "cmdClear"],
           [b.js("copyMenu.hidden"), focus_soon("cmdClear")])
    b.js("lblArea.textContent = ''")
    b.click_at(*middle(b, "lblArea"), button="right")
    expect("with nothing to copy the item is greyed", [False, "Copy", True], b.js(menu_state))
    b.press("Escape")
    expect("Escape closes the menu", True, b.until("copyMenu.hidden", 5))
    b.js("lblArea.textContent = '12'")

    # Clear: the window empty, the focus back in the length box, and that much said.
    b.js("document.getElementById('cmdClear').focus()")
    b.press("Enter")
    expect("Clear empties the window", ["", "", ""],
           b.js("[txtLength.value, txtWidth.value, lblArea.textContent]"))
    expect("Clear puts the focus in the length box", "txtLength", focus_soon("txtLength"))
    expect("Clear is announced", "Cleared", b.js("said.at(-1)"))
    expect("the empty result named by its prompt", Table().spoken_name("lblArea"),
           b.js("lblArea.getAttribute('aria-label')"))

    # Overflow: the message in a modal dialog titled "Tavrel", the window otherwise unchanged.
    for length, width, message in [("1E+20", "1E+20", "The area is too large."),
                                   ("1E+39", "2", "The length is too large.")]:
        fill(length, width)
        b.press("Enter")
        expect(f"{length} x {width}: a message", [True, "Tavrel", message],
               b.js("[message.open, messageTitle.textContent, messageText.textContent]"))
        expect("nothing shown in the result", "", b.js(area))
        if chromium:
            b.press("Enter")
        else:
            not_in_firefox("Enter on the message's OK", NO_FOCUS + "; clicked instead")
            b.click_at(*middle(b, "messageOk"))
        b.until("!message.open", 5)
        expect("Enter closes the message, the focus back on Calculate", "cmdCalculate",
               focus_soon("cmdCalculate"))

    # A clicked button takes the focus, in a browser that gives it none as Safari on a Mac: after
    # an overflow's message the focus comes back to Calculate.
    hook = b.preload("document.addEventListener('mousedown', (e) => e.target instanceof "
                     "HTMLButtonElement && e.preventDefault(), true);")
    fresh()
    b.js("txtLength.value = '1E400'")
    b.click_at(*middle(b, "cmdCalculate"))
    check("a clicked Calculate shows the overflow", b.until("message.open", 5))
    b.click_at(*middle(b, "messageOk"))
    expect("and the focus is back on the clicked Calculate", "cmdCalculate", focus_soon("cmdCalculate"))
    b.unpreload(hook)

    # The separator of the browser's language, for Latin digits.
    for language, want in [("de-DE", "7,5"), ("ar-EG", "7.5"), ("en-US", "7.5")]:
        set_language(language)
        fresh()
        fill("2.5", "3")
        b.press("Enter")
        expect(f"2.5 x 3 in {language}", want, b.js(area))
    # The user's languages in order: the first that Intl has number data for decides, with the
    # separator that goes with Latin digits. Intl takes a well-formed tag it has no data for
    # without a word (and falls back to its default), and refuses one that is no tag (as a browser
    # started under LANG=C reports "C") with a RangeError.
    rows = [(["C", "de-DE"], "7,5", "a language that is no tag: the next one"),
            (["csb-PL", "pl-PL"], "7,5", "no data for Kashubian: Polish, the next language"),
            (["eu", "es-ES"], "7,5", "Basque, which Chromium has no data for, then Spanish"),
            (["de-u-nu-arab"], "7,5", "German asked for Arabic digits: German's Latin comma"),
            (["ar-EG"], "7.5", "Egyptian Arabic writes a point with Latin digits"),
            (["ar-LB"], "7,5", "Lebanese Arabic, whose own digits are Latin, with a comma")]
    # Pashto's comma with Latin digits, where the browser has Pashto (Firefox; Chromium has no
    # data for it and takes its default).
    rows += [] if chromium else [(["ps-AF"], "7,5", "Pashto's separator for Latin digits")]
    # Last, so that the area left for the accessibility tree below is 7.5.
    rows.append((["C"], "7.5", "no other language: Intl's default"))
    for languages, want, why in rows:
        hook = b.preload("for (const [name, value] of [['language', %s], ['languages', %s]]) "
                         "Object.defineProperty(Navigator.prototype, name, { get: () => value });"
                         % (json.dumps(languages[0]), json.dumps(languages)))
        fresh()
        if languages[0] == "C":
            check("the language is C, which Intl refuses",
                  b.js("navigator.language === 'C' && (() => { try { new Intl.NumberFormat('C'); "
                       "return false; } catch (e) { return e instanceof RangeError; } })()"))
        fill("2.5", "3")
        b.press("Enter")
        expect(f"2.5 x 3 with the languages {languages} ({why})", want,
               b.until(f"{area} || null", 5) or b.js(area))
        b.unpreload(hook)

    # What a screen reader gets (Chromium's accessibility tree; BiDi has none to read).
    if chromium:
        nodes = b.call("Accessibility.getFullAXTree")["nodes"]
        named = {(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in nodes}
        table = Table()
        roles = [("textbox", "txtLength"), ("textbox", "txtWidth"), ("button", "cmdCalculate"),
                 ("button", "cmdClear"), ("button", "cmdExit")]
        for role, name in [(role, table.spoken_name(c)) for role, c in roles] + [
                ("status", f"{table.spoken_name('lblArea')} 7.5")]:
            check(f"the accessibility tree has a {role} named {name!r}", (role, name) in named,
                  sorted(n for n in named if n[1]))

    # Large text (the browser's text size): the whole window grows by the desktop's rule.
    whole = ("[...document.querySelectorAll('#Form1 button')]"
             ".every(x => x.scrollWidth <= x.clientWidth)")
    clear = ("[['Label1', 'txtLength'], ['Label2', 'txtWidth'], ['Label3', 'lblArea']].every("
             "([p, x]) => document.getElementById(p).getBoundingClientRect().right <= "
             "document.getElementById(x).getBoundingClientRect().left)")
    sizes = {}
    for standard, why in [(16, "the standard text size"), (24, "large text"), (32, "very large")]:
        set_text_size(standard)
        set_screen(1600, 1200)
        fresh()
        size = sizes[standard] = b.js("[Form1.offsetWidth, Form1.offsetHeight]")
        check(f"{why}: the window {'grown' if standard > 16 else 'at the table'}'s size",
              size == [707, 602] if standard == 16 else size[0] > 707 and size[1] > 602, size)
        check(f"{why}: every caption whole", b.js(whole))
        check(f"{why}: each prompt short of its box", b.js(clear))
    set_text_size(16)
    # A minimum font size (a low-vision user's other setting) lifts the UI font, 12 px at the
    # standard size, and not the page's root alone: at 18 px the window is the one of a text size
    # of 24, whose UI font is 18 px too.
    set_minimum_text_size(18)
    set_screen(1600, 1200)
    fresh()
    expect("a minimum font size of 18 px: the window of large text", sizes[24],
           b.js("[Form1.offsetWidth, Form1.offsetHeight]"))
    check("a minimum font size: every caption whole", b.js(whole))
    check("a minimum font size: each prompt short of its box", b.js(clear))
    set_minimum_text_size(0)

    # A phone, and zoom: text_size_test.py.
    set_screen(800, 700)
    fresh()

    # Exit: the controls go, nothing runs after; the browser closes the tab where it lets a page
    # do so (Firefox 140 does, for this one), else the page says how to start again.
    b.js("document.getElementById('cmdExit').focus()")
    try:
        b.press("Enter")
    except RuntimeError:
        pass  # the tab closed while the key was still down: page_closed() says so
    closed = b.page_closed()
    left = None if closed else b.js("[!!document.getElementById('Form1'), "
                                    "document.getElementById('ended').hidden]")
    check("Exit ends the program: its tab closed, or its controls gone and the line shown",
          closed or left == [False, False], left)
    if closed:
        print("Exit closed the page's tab")
        b.new_page()
    else:
        b.press("Enter")
        b.press("Tab")
    expect("no event runs after Exit", [], b.page_errors())

    # Offline after one visit: the service worker serves the page with the server stopped.
    fresh()
    b.until("Promise.race([navigator.serviceWorker.ready.then(() => true),"
            " new Promise(done => setTimeout(() => done(false), 500))])", 20)
    fresh()
    check("a service worker controls the page",
          b.until("!!navigator.serviceWorker.controller", 20))
    site.stop()
    check("offline, the page comes up", fresh())
    if not failures:
        fill("12345", "6789")
        b.press("Enter")
        expect("offline, 12345 x 6789", "8.381021E+07", b.js(area))

    foreign = [url for url in b.requests() if not url.startswith((site.origin, "about:", "data:"))]
    expect("nothing requested from another origin", [], foreign)
    expect("nothing refused by the Content-Security-Policy", [], b.policy_refusals())
    expect("no error in the page", [], b.page_errors())
finally:
    b.close()
    try:
        site.stop()
    except Exception:  # noqa: BLE001 - stopped already
        pass

finish()
