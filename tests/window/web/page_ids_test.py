# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""page_ids_test.py SITE: every element the page's modules and stylesheets name by its id is one
that the page (written by make-page from the window's table) has. The ids are written in the
page alone; a script or a rule that names one renamed or gone would find nothing (a null where
the script expects an element, a style that no longer applies), and this names it."""
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from checks import check, finish  # noqa: E402

site = pathlib.Path(sys.argv[1])
page_ids = set(re.findall(r"\bid=\"?([A-Za-z][A-Za-z0-9]*)", (site / "index.html").read_text()))
check("the page has its elements", {"Form1", "txtLength", "announcer"} <= page_ids, sorted(page_ids))

named = {}
for script in sorted(site.glob("*.js")):
    if script.name == "sw.js":
        continue  # the worker has no page
    text = script.read_text()
    for found in re.findall(r"getElementById\('([A-Za-z][A-Za-z0-9]*)'\)", text):
        named.setdefault(found, set()).add(script.name)
    for selector in re.findall(r"querySelector(?:All)?\(\s*'([^']*)'", text):
        for found in re.findall(r"#([A-Za-z][A-Za-z0-9]*)", selector):
            named.setdefault(found, set()).add(script.name)
for sheet in sorted(site.glob("*.css")):
    # Selectors only: a colour such as #fff stands in a declaration, after the brace.
    for rule in sheet.read_text().split("}"):
        selector = rule.split("{")[0]
        for found in re.findall(r"#([A-Za-z][A-Za-z0-9]*)", re.sub(r"/\*.*?\*/", "", selector, flags=re.S)):
            named.setdefault(found, set()).add(sheet.name)
check("the scripts and styles name elements by id", len(named) >= 10, sorted(named))
for name, where in sorted(named.items()):
    check(f"#{name}, named in {', '.join(sorted(where))}, is an element of the page", name in page_ids)
finish()
