# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""nginx_test.py SITE CONF SCRATCH: the shipped server block (packaging/web/nginx.conf) in Debian's
nginx, on 127.0.0.1 over the built site, as a server would run it: each file with the security
headers and the page's policy (its <meta> one and frame-ancestors), the module as
application/wasm, the precompressed copy to a browser that takes gzip, the files named by their
hash kept for a year and every other file revalidated;
no version of nginx's in its Server header or on its error page, Vary on what it sends gzipped,
the service worker never answered "not modified"; and the page itself, in Chromium, calculating
under that policy with nothing said against its permissions. Debian's nginx is used where
installed; else its package is unpacked into SCRATCH (apt-get download: no service started, no
system changed): tests/support/nginx.py."""
import gzip
import http.client
import os
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import cdp  # noqa: E402
from cdp import hashed_name, middle  # noqa: E402
from checks import check, expect, finish  # noqa: E402
from nginx import Nginx  # noqa: E402

site, conf, scratch = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
scratch.mkdir(parents=True, exist_ok=True)


def get(path, **headers):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    connection.request("GET", path, headers=headers)
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response, body


server = Nginx(site, conf, scratch)
block, binary, port = server.block, server.binary, int(server.origin.rsplit(":", 1)[1])
browser = None
try:
    # The policy the page's <meta> sets, with what only a header can add.
    meta = re.search(r'http-equiv=Content-Security-Policy content="([^"]*)"',
                     (site / "index.html").read_text()).group(1)
    policy = f"{meta}; frame-ancestors 'none'"
    # The files named by their content's hash, kept for a year; the rest asked for anew each time.
    year = "public, max-age=31536000, immutable"
    # The block's own permissions, read from it: what each response must carry, and what
    # Chromium must take without a word against it below.
    permissions = re.search(r'add_header Permissions-Policy "([^"]*)" always;', block).group(1)
    features = dict(f.split("=", 1) for f in permissions.split(", "))
    expect("copying the area is the one power the page keeps, for itself", {"clipboard-write": "(self)"},
           {name: allowed for name, allowed in features.items() if allowed != "()"})
    for power in ["camera", "microphone", "geolocation", "payment", "usb", "clipboard-read"]:
        expect(f"{power} denied", "()", features.get(power))
    script, style, rules = (f"/{hashed_name(site, 'tavrel', ext)}" for ext in ("js", "css", "wasm"))
    for path, kind, cache in [
            ("/", "text/html", "no-cache"), ("/index.html", "text/html", "no-cache"),
            (script, "application/javascript", year), (style, "text/css", year),
            (f"/{hashed_name(site, 'layout', 'css')}", "text/css", year),
            (f"/{hashed_name(site, 'facts', 'js')}", "application/javascript", year),
            (rules, "application/wasm", year), ("/sw.js", "application/javascript", "no-cache"),
            ("/manifest.webmanifest", "application/manifest+json", "no-cache"),
            ("/tavrel-48.png", "image/png", "no-cache")]:
        response, body = get(path)
        expect(f"{path}: found", 200, response.status)
        expect(f"{path}: sent as {kind}", kind, (response.getheader("Content-Type") or "").split(";")[0])
        expect(f"{path}: the page's policy, frames forbidden", policy,
               response.getheader("Content-Security-Policy"))
        for header, value in [("X-Content-Type-Options", "nosniff"),
                              ("Referrer-Policy", "no-referrer"),
                              ("Cross-Origin-Opener-Policy", "same-origin"),
                              ("Cross-Origin-Resource-Policy", "same-origin"),
                              ("Permissions-Policy", permissions),
                              ("Server", "nginx"),
                              ("Cache-Control", cache)]:
            expect(f"{path}: {header}", value, response.getheader(header))
    # Precompressed: gzip to a browser that takes it, the same bytes unpacked; plain otherwise.
    for path in [rules, script, "/index.html"]:
        plain = (site / path.lstrip("/")).read_bytes()
        response, body = get(path, **{"Accept-Encoding": "gzip"})
        expect(f"{path} to a browser that takes gzip: compressed", "gzip",
               response.getheader("Content-Encoding"))
        expect(f"{path}: a cache between told that the address has two bodies", "Accept-Encoding",
               response.getheader("Vary"))
        check(f"{path}: unpacked, the file itself", gzip.decompress(body) == plain)
        check(f"{path}: smaller sent", len(body) < len(plain), (len(body), len(plain)))
        response, body = get(path)
        check(f"{path} to one that does not: the file as it is",
              response.getheader("Content-Encoding") is None and body == plain)
    response, body = get("/missing.js")
    expect("a missing file: 404, with the headers still", [404, "nosniff"],
           [response.status, response.getheader("X-Content-Type-Options")])
    version = subprocess.run([str(binary), "-v"], capture_output=True, text=True).stderr.split("/")[-1].strip()
    check(f"the 404 page names no version of nginx's ({version})",
          re.fullmatch(r"[0-9.]+", version) and version.encode() not in body, body[:200])
    # The worker's update check: asked with the validators of the copy it has, it gets the file.
    response, _ = get("/sw.js")
    validators = {name: response.getheader(name) for name in ("ETag", "Last-Modified")}
    expect("sw.js: no ETag to send back", None, validators["ETag"])
    response, body = get("/sw.js", **{"If-Modified-Since": validators["Last-Modified"] or ""})
    expect("sw.js asked again with its date: the file itself, never 304", 200, response.status)
    check("sw.js: the whole file", body == (site / "sw.js").read_bytes())
    response, _ = get("/index.html", **{"If-Modified-Since": get("/index.html")[0].getheader("Last-Modified")})
    expect("the other files still answer 304 when unchanged", 304, response.status)

    # The page served so, in Chromium: it calculates, nothing refused by the policy.
    browser = cdp.Browser()
    check("the page comes up under the header's policy", browser.open(f"http://127.0.0.1:{port}/"))
    browser.js("txtLength.value = '3'; txtWidth.value = '4'")
    browser.click_at(*middle(browser, "cmdCalculate"))
    expect("3 x 4 through nginx", "12",
           browser.until("document.getElementById('lblArea').textContent || null", 10))
    expect("nothing refused by the policy", [], browser.policy_refusals())
    said = [e["params"]["entry"]["text"] for e in browser.events
            if e.get("method") == "Log.entryAdded" and "Permissions-Policy" in e["params"]["entry"]["text"]]
    expect("Chromium knows every feature the permissions name", [], said)
    expect("no error in the page", [], browser.page_errors())
finally:
    if browser:
        browser.close()
    server.stop()

finish()
