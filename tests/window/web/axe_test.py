# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""axe_test.py SITE SCRATCH [chromium|firefox]: axe-core, the web field's accessibility checker
(pinned in tests/window/web/npm/package-lock.json, installed into SCRATCH by npm ci), finds no
violation of WCAG 2.1 A and AA nor of its best practices in the page: at start, with an area, with
the overflow's message open, with the result's menu open, in one column at 400 %, and after
Exit where the tab stays."""
import json
import os
import pathlib
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bidi  # noqa: E402
import cdp  # noqa: E402
from checks import check, expect, finish  # noqa: E402
from cdp import Site, middle  # noqa: E402

site_dir, scratch = sys.argv[1], pathlib.Path(sys.argv[2])
browser_kind = sys.argv[3] if len(sys.argv) > 3 else "chromium"


def axe_source():
    """axe.min.js as the lock file pins it (tests/support/web-tools.sh installs it)."""
    root = pathlib.Path(__file__).resolve().parents[3]
    subprocess.run(["bash", str(root / "tests/support/web-tools.sh"), str(scratch)], check=True)
    return (scratch / "node_modules" / "axe-core" / "axe.min.js").read_text()


source = axe_source()
site = Site(site_dir)
b = cdp.Browser() if browser_kind == "chromium" else bidi.Browser()
area = "document.getElementById('lblArea').textContent"


def violations(state):
    """axe's findings in the page as it is: each rule broken, with where."""
    if not b.js("typeof axe !== 'undefined'"):
        b.js(source + "; true")
    found = b.js("axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', "
                 "'wcag21a', 'wcag21aa', 'best-practice']}}).then(r => JSON.stringify("
                 "r.violations.map(v => [v.id, v.nodes.map(n => n.target.join(' '))])))")
    expect(f"axe: no violation {state}", [], json.loads(found))


try:
    check("the page comes up", b.open(site.origin + "/"))
    violations("at start")
    b.js("txtLength.value = '3'; txtWidth.value = '4'")
    b.click_at(*middle(b, "cmdCalculate"))
    check("3 x 4 shown", b.until(f"{area} === '12'", 10))
    violations("with an area")
    b.click_at(*middle(b, "lblArea"), button="right")
    check("the result's menu open", b.until("!copyMenu.hidden", 5))
    violations("with the result's menu open")
    b.press("Escape")
    b.until("copyMenu.hidden", 5)
    b.js("txtLength.value = '1E30'; txtWidth.value = '1E30'")
    b.click_at(*middle(b, "cmdCalculate"))
    check("the overflow's message open", b.until("message.open", 5))
    violations("with the overflow's message open")
    b.click_at(*middle(b, "messageOk"))
    b.until("!message.open", 5)
    # Zoomed to 400 %: the controls in one column.
    if b.kind == "chromium":
        b.call("Emulation.setDeviceMetricsOverride", width=320, height=200, deviceScaleFactor=4,
               mobile=False)
    else:
        b.viewport(320, 200, 4)
    check("at 400 %: one column", b.until(
        "Label1.getBoundingClientRect().bottom <= txtLength.getBoundingClientRect().top", 10))
    violations("in one column at 400 %")
    if b.kind == "chromium":
        b.call("Emulation.clearDeviceMetricsOverride")
    else:
        b.viewport(800, 700)
    b.until("Label1.getBoundingClientRect().right <= txtLength.getBoundingClientRect().left", 10)
    b.js("cmdExit.scrollIntoView()")
    try:
        b.click_at(*middle(b, "cmdExit"))
    except RuntimeError:
        # Exit may close the tab before the click's own answer comes back (Firefox, under load):
        # a click that failed any other way is a failure.
        if not b.page_closed():
            raise
    if b.page_closed():
        print("Exit closed the page's tab: nothing left to check after it")
    else:
        check("Exit: the end line shown", b.until("!document.getElementById('ended').hidden", 5))
        violations("after Exit")
finally:
    b.close()
    site.stop()

finish()
