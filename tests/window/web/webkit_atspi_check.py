# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""webkit_atspi_check.py SITE: the page in WebKitGTK's web view as a screen reader gets it over
AT-SPI: each box named by its prompt and holding its text, each button by its caption, and the
result by its prompt and the area, once calculated; each name taken from the window's table
(layout-dump, $TAVREL_LAYOUT_DUMP). Run by webkit_atspi_test.sh inside its own accessibility session."""
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import webkitgtk  # noqa: E402
from cdp import Site, middle, wait_until  # noqa: E402
from checks import check, expect, finish  # noqa: E402
from read_area import descendants  # noqa: E402
from table import Table  # noqa: E402


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def page_nodes():
    """(role, name, text) of every node of the page's document on the bus."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for node in descendants(app):
            if node.getRoleName() == "document web":
                return [(n.getRoleName(), n.name, text_of(n)) for n in descendants(node)]
    return []


site = Site(sys.argv[1])
b = webkitgtk.Browser(accessible=True)
try:
    check("the page comes up", b.open(site.origin + "/"))
    # The names as the window's table gives them (layout-dump), not as the page shows them.
    table = Table()
    prompts = [table.spoken_name(box) for box in ("txtLength", "txtWidth", "lblArea")]
    captions = [table.caption(button) for button in ("cmdCalculate", "cmdClear", "cmdExit")]
    b.js("txtLength.value = '3'; txtWidth.value = '4'")
    b.click_at(*middle(b, "cmdCalculate"))
    area = b.until("lblArea.textContent || null", 10)
    expect("3 x 4 in the page", "12", area)
    result = ("status bar", f"{prompts[2]} {area}", area)
    nodes = wait_until(lambda: (found := page_nodes()) and result in found and found, 20) or page_nodes()
    print("on the bus:", nodes)
    for prompt, text in zip(prompts[:2], ["3", "4"]):
        check(f"the box named {prompt!r}, holding {text}", ("entry", prompt, text) in nodes)
    for caption in captions:
        check(f"the button named {caption!r}", any(n[:2] == ("push button", caption) for n in nodes))
    check(f"the result named by its prompt and the area: {result[1]!r}", result in nodes)
finally:
    b.close()
    site.stop()

finish()
