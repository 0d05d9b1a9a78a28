# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""web_bench.py SITE [RUNS]: the web page's start and cost in headless Chromium, beside a floor
page: the same HTML and stylesheets with its twelve elements and no script or WebAssembly, served
by the same server to the same browser. Each load is cold (cache and service worker bypassed),
the two pages alternating, RUNS of each (41 by default: loopback loads vary by tens of ms, and
runs of 15 put the ratio up to 0.2 apart); medians printed, with a click's cost. The
page's bytes: scripts/site_sizes.py. Prints figures; passes or fails nothing."""
import os
import pathlib
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "support"))
from cdp import Browser, Site  # noqa: E402

site = pathlib.Path(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 41

# Both pages in one folder: the page itself, and floor.html without its script.
folder = pathlib.Path(tempfile.mkdtemp(prefix="tavrel-web-bench-"))
for item in site.iterdir():
    shutil.copy(item, folder / item.name)
html = (site / "index.html").read_text()
floor = re.sub(r"<script type=module src=tavrel\.[0-9a-f]{10}\.js></script>\n"
               r"(<link rel=modulepreload href=[a-z]+\.[0-9a-f]{10}\.js>\n)*", "", html)
assert floor != html, "the page's script tag was not found"
(folder / "floor.html").write_text(floor)

server = Site(folder)
browser = Browser()
b = browser
b.call("Network.enable")
b.call("Network.setCacheDisabled", cacheDisabled=True)
b.call("Network.setBypassServiceWorker", bypass=True)

# First contentful paint, and the time to a usable window: the controls there and the focus in
# the length box, and for the page the rules loaded too; milliseconds from the navigation's start.
FCP = "performance.getEntriesByName('first-contentful-paint')[0]?.startTime"
USABLE = {"index.html": "performance.getEntriesByName('tavrel-usable')[0]?.startTime",
          "floor.html": "document.activeElement?.id === 'txtLength' && "
                        "performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd"}
figures = {name: {"fcp": [], "usable": []} for name in USABLE}
try:
    for _ in range(runs):
        for name, usable in USABLE.items():
            b.call("Page.navigate", url=f"{server.origin}/{name}")
            fcp = b.until(f"({FCP}) || 0", 20)
            ready = b.until(f"({usable}) || 0", 20)
            figures[name]["fcp"].append(fcp)
            figures[name]["usable"].append(max(fcp, ready))
    b.call("Page.navigate", url=f"{server.origin}/index.html")
    b.until(f"({USABLE['index.html']}) || 0", 20)
    per_click = b.js("""(() => {
        txtLength.value = '12345'; txtWidth.value = '6789';
        const start = performance.now();
        for (let i = 0; i < 2000; ++i) { cmdCalculate.click(); cmdClear.click();
                                          txtLength.value = '12345'; txtWidth.value = '6789'; }
        return (performance.now() - start) / 4000; })()""")
finally:
    browser.close()
    server.stop()
    shutil.rmtree(folder, ignore_errors=True)

median = {name: {k: statistics.median(v) for k, v in f.items()} for name, f in figures.items()}
print(f"headless Chromium, {runs} cold loads of each page, alternating; medians in ms")
print(f"{'':24}{'first paint':>14}{'usable':>10}")
for name, label in (("floor.html", "floor (static HTML)"), ("index.html", "Tavrel's page")):
    print(f"{label:24}{median[name]['fcp']:14.1f}{median[name]['usable']:10.1f}")
print(f"usable, page / floor: {median['index.html']['usable'] / median['floor.html']['usable']:.2f}")
# The bytes are the build's, counted once, by scripts/site_sizes.py SITE.
print(f"a click on Calculate or Clear: {per_click * 1000:.1f} µs (mean of 4000)")
