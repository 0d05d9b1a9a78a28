# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""field_test.py SITE SOURCE [chromium|firefox|webkit]: the web page as it meets servers and browsers
in the field. A new release whose files carry the old one's dates, on a plain static server (no
Cache-Control) and on Debian's nginx with the shipped block, reaches a returning visitor after one
offered reload, in the tab that takes it and in a second tab whose worker changes under it; another
app's caches on the origin survive it;
a module sent as application/octet-stream still calculates; a click made before the module has
come is held, not lost; a browser without WebAssembly, or with JavaScript off, is told so in the
window; a browser whose TextMetrics lacks a field still fits the area; a page without the
clipboard (plain http) copies nothing and throws nothing."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import bidi  # noqa: E402
import cdp  # noqa: E402
import webkitgtk  # noqa: E402
from checks import check, expect, finish  # noqa: E402
from cdp import Site, hashed_name, middle  # noqa: E402
from nginx import Nginx  # noqa: E402
from table import Table  # noqa: E402

site_dir, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
browser_kind = sys.argv[3] if len(sys.argv) > 3 else "chromium"
b = {"chromium": cdp.Browser, "firefox": bidi.Browser, "webkit": webkitgtk.Browser}[browser_kind]()
chromium = b.kind == "chromium"
work = pathlib.Path(tempfile.mkdtemp(prefix="tavrel-field-"))
area = "document.getElementById('lblArea').textContent"
servers = []


def serve(folder=site_dir, **how):
    """The site on a new origin of its own: no worker or cache of another case."""
    server = Site(folder, **how)
    servers.append(server)
    return server


def calculate(length, width):
    """Both texts in their boxes, then a real click on Calculate."""
    b.js(f"txtLength.value = {json.dumps(length)}; txtWidth.value = {json.dumps(width)}")
    b.click_at(*middle(b, "cmdCalculate"))


def across_reload(expression, deadline=30):
    """Waits for `expression` on a page that is loading anew: until the new document is there, an
    evaluation may find no document or have its context taken away under it."""
    end = time.time() + deadline
    while time.time() < end:
        try:
            if b.js(expression):
                return True
        except RuntimeError:
            pass
        time.sleep(0.05)
    return False


def stamp(folder, when):
    """Every file dated as a release's zip dates it."""
    for path in folder.iterdir():
        os.utime(path, (when, when))


def reload_by_click():
    """A click on the offer's Reload, scrolled into view first as the user would: the line stands
    below the window, past the bottom of an 800 x 700 browser's page."""
    b.js("updateReload.scrollIntoView({ block: 'nearest' })")
    b.click_at(*middle(b, "updateReload"))


def make_release_two(folder):
    """Release 2 in `folder`: another tavrel.js, the site made anew by the build's own step (new
    hashed names, a new worker), every file dated as release 1's were."""
    plain = work / "plain"
    shutil.rmtree(plain, ignore_errors=True)
    shutil.copytree(site_dir.parent / "plain", plain)
    script = plain / "tavrel.js"
    script.write_text(script.read_text() + "\ndocument.documentElement.dataset.release = '2';\n")
    subprocess.run(["cmake", f"-DPLAIN={plain}", f"-DSITE={folder}",
                    f"-DTEMPLATE={source}/window/web/sw.js.in",
                    "-P", f"{source}/cmake/web_site.cmake"], check=True)
    stamp(folder, RELEASE_DATE)


# Both releases' files carry one date, as a re-release on the same day does (the zip dates its
# files by the commit's time, so a release on another day differs), or a deploy tool that stamps
# every file alike; sw.js keeps its size. A server then answers the browser's own update check
# "not modified" by date (Last-Modified) or by date and size (nginx's ETag).
RELEASE_DATE = 1767225600  # 2026-01-01


def same_day_release(kind, folder, origin):
    """Release 1 in `folder`, served at `origin`, kept by a returning visitor; release 2 deployed
    there with the same dates reaches the visitor after one offered reload, in each of two tabs:
    the one that takes the offer, and the other, whose worker changes under it."""
    b.open(origin + "/")
    b.until("navigator.serviceWorker.ready.then(() => true)", 30)
    check(f"{kind}: release 1 is controlled by its worker on the second visit",
          b.open(origin + "/") and b.until("!!navigator.serviceWorker.controller", 30))
    first = b.tab()
    other_copy = f"tavrel {origin}/elsewhere/ 0123456789abcdef"
    if kind == "plain":
        # Another app's cache and another copy of Tavrel's (under another path of the origin).
        b.js("Promise.all([caches.open('other-app-offline-v7').then(c => c.put('/other', "
             f"new Response('kept'))), caches.open({json.dumps(other_copy)}).then(c => "
             "c.put('/elsewhere/', new Response('kept')))])")
    make_release_two(folder)
    b.open(origin + "/")
    check(f"{kind}: the new release, dated as the old, is offered in a line",
          b.until("!update.hidden", 30))
    expect(f"{kind}: the page in use is not swapped under the user", None,
           b.js("document.documentElement.dataset.release ?? null"))
    # A second tab, opened now, runs release 1 too and offers release 2 itself.
    b.new_page()
    second = b.tab()
    b.open(origin + "/")
    check(f"{kind}: a second tab offers the new release too", b.until("!update.hidden", 30))
    expect(f"{kind}: and runs release 1 meanwhile", None,
           b.js("document.documentElement.dataset.release ?? null"))
    b.use(first)
    if kind == "plain":
        b.js("cmdExit.focus()")
        b.press("Tab")
        expect("Tab reaches the offer's Reload from Exit", "updateReload",
               b.until("document.activeElement?.id === 'updateReload' && 'updateReload'", 5)
               or b.js("document.activeElement?.id"))
    reload_by_click()
    check(f"{kind}: after Reload the first tab runs release 2",
          across_reload("document.documentElement?.dataset.release === '2' && "
                        "document.documentElement?.dataset.ready !== undefined"))
    b.use(second)
    check(f"{kind}: the second tab, its worker changed under it, still offers the reload",
          b.until("!update.hidden && !!navigator.serviceWorker.controller", 10))
    reload_by_click()
    check(f"{kind}: after its Reload the second tab runs release 2",
          across_reload("document.documentElement?.dataset.release === '2' && "
                        "document.documentElement?.dataset.ready !== undefined"))
    check(f"{kind}: and offers nothing more", b.js("update.hidden"))
    if kind == "plain":
        kept = b.js("caches.keys().then(names => Promise.all(names.map(name => caches.open(name)"
                    f".then(c => c.match('{hashed_name(folder, 'tavrel', 'js')}'))"
                    ".then(r => r ? r.text() : '')"
                    ".then(text => [name, text.includes(\"release = '2'\")]))))")
        own = [(name, new) for name, new in kept if name.startswith(f"tavrel {origin}/ ")]
        expect("one cache of this copy, holding release 2's files, not release 1's", [True],
               [new for _, new in own])
        names = [name for name, _ in kept]
        check("another app's cache on the origin kept", "other-app-offline-v7" in names, names)
        check("another copy's cache under another path kept", other_copy in names, names)
    calculate("3", "4")
    expect(f"{kind}: release 2 calculates", "12", b.until(f"{area} || null", 10))


try:
    # A new release on a plain static server (old file dates, no Cache-Control, If-Modified-Since
    # answered by the files' dates): the HTTP cache takes release 1's files for fresh.
    release = work / "site"
    shutil.copytree(site_dir, release)
    stamp(release, RELEASE_DATE)
    same_day_release("plain", release, serve(release, plain=True).origin)
    # The same on Debian's nginx with the shipped server block.
    nginx = Nginx(site_dir, source / "packaging/web/nginx.conf", work / "nginx")
    servers.append(nginx)
    stamp(nginx.root, RELEASE_DATE)
    same_day_release("nginx", nginx.root, nginx.origin)

    # A module sent as application/octet-stream, as some servers send an unknown type.
    b.open(serve(wasm_type="application/octet-stream").origin + "/")
    calculate("3", "4")
    expect("the module sent as application/octet-stream: 3 x 4", "12",
           b.until(f"{area} || null", 10))

    # A click before the module has come: held, and run once it has.
    gate = threading.Event()
    b.navigate(serve(gate=gate).origin + "/")
    calculate("3", "4")
    expect("before the module, nothing yet", ["", None],
           [b.js(area), b.js("document.documentElement.dataset.ready ?? null")])
    gate.set()
    expect("the held click runs once the module is there", "12", b.until(f"{area} || null", 20))
    expect("and the focus moves as after any Calculate", "cmdClear",
           b.until("document.activeElement?.id === 'cmdClear' && 'cmdClear'", 5))

    # A browser without the device-pixel box for ResizeObserver (WebKit: Safari, every browser on
    # an iPhone), which throws a TypeError for it, or without ResizeObserver at all: the start goes
    # on, a click made before the module came still runs, the outline is drawn, the worker kept.
    painted = ("(() => { const c = document.getElementById('Shape1'); if (!c.width) return 0; "
               "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data; let n = 0; "
               "for (let i = 3; i < d.length; i += 4) n += d[i] === 255; return n; })()")
    for why, source in [
            ("no device-pixel box, as in WebKit",
             "const observe = ResizeObserver.prototype.observe;"
             "ResizeObserver.prototype.observe = function (target, options) {"
             "  if (options?.box === 'device-pixel-content-box') throw new TypeError('Type error');"
             "  return observe.call(this, target, options); };"),
            ("no ResizeObserver", "delete window.ResizeObserver;")]:
        hook = b.preload(source)
        gate = threading.Event()
        b.navigate(serve(gate=gate).origin + "/")
        calculate("3", "4")
        gate.set()
        expect(f"{why}: the click held before the module runs", "12", b.until(f"{area} || null", 20))
        check(f"{why}: the outline is drawn", b.until(f"{painted} > 0", 10), b.js(painted))
        check(f"{why}: the worker is registered",
              b.until("navigator.serviceWorker.getRegistration().then((r) => !!r)", 20))
        b.unpreload(hook)

    # Where the page cannot run, it says so in the window, and nothing looks alive.
    hook = b.preload("delete globalThis.WebAssembly;")
    b.navigate(serve().origin + "/")
    line = "document.getElementById('noWasm')"
    check("no WebAssembly: the line says so", b.until(f"!{line}.hidden", 10))
    check("the line names what is missing and what to use",
          b.js(f"{line}.textContent.includes('no WebAssembly') && "
               f"{line}.textContent.includes('desktop program')"), b.js(f"{line}.textContent"))
    expect("the buttons greyed", [True, True, True],
           b.js("[cmdCalculate.disabled, cmdClear.disabled, cmdExit.disabled]"))
    expect("the focus on the line, where a screen reader reads it", "noWasm",
           b.js("document.activeElement?.id"))
    b.unpreload(hook)
    if chromium:
        b.call("Emulation.setScriptExecutionDisabled", value=True)
        b.navigate(serve().origin + "/")
        check("JavaScript off: the window says it is needed",
              "needs JavaScript" in b.js("document.body.innerText"), b.js("document.body.innerText"))
        b.call("Emulation.setScriptExecutionDisabled", value=False)
    else:
        # Neither Firefox's WebDriver nor WebKitGTK's API runs a script in a page without them.
        print(f"not in {b.kind}: JavaScript off; its driver cannot read a page without it")

    # A TextMetrics without a field: the area still fitted at the size the full one gives.
    b.open(serve().origin + "/")
    calculate("12345", "6789")
    b.until(f"{area} || null", 10)
    full = b.js("parseFloat(lblArea.style.fontSize)")
    for fields, why in [(["fontBoundingBoxAscent"], "Firefox before 116"),
                        (["fontBoundingBoxAscent", "fontBoundingBoxDescent",
                          "actualBoundingBoxAscent", "actualBoundingBoxDescent",
                          "actualBoundingBoxLeft", "actualBoundingBoxRight"],
                         "a browser with the width alone")]:
        hook = b.preload("".join(f"delete TextMetrics.prototype.{f};" for f in fields))
        b.open(serve().origin + "/")
        check(f"{why}: the field is gone", b.js(f"!('{fields[0]}' in TextMetrics.prototype)"))
        calculate("12345", "6789")
        expect(f"{why}: the area", "8.381021E+07", b.until(f"{area} || null", 10))
        points = b.js("parseFloat(lblArea.style.fontSize)")
        check(f"{why}: the area at {full} pt, as with every field, within a point "
              f"(at {points})", isinstance(points, (int, float)) and abs(points - full) <= 1)
        check(f"{why}: the area whole in its box",
              b.js("lblArea.scrollWidth <= lblArea.clientWidth"))
        b.unpreload(hook)

    # A resize lays the window out again (once a frame), without a reload: narrower than the
    # window it shrinks, and at the old width it is the table's again.
    def resize(width, height):
        if chromium:
            b.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                   deviceScaleFactor=1, mobile=False)
        else:
            b.viewport(width, height, 1)

    b.open(serve().origin + "/")
    width = "document.getElementById('Form1').offsetWidth"
    resize(500, 700)
    check("narrowed to 500 px, the window shrinks to fit", b.until(f"{width} <= 500", 10),
          b.js(width))
    resize(800, 700)
    expect("back to 800 px, the table's window again", 707, b.until(f"{width} === 707 && 707", 10)
           or b.js(width))
    if chromium:
        b.call("Emulation.clearDeviceMetricsOverride")

    # No clipboard, as over plain http: Ctrl+C and the menu copy nothing and throw nothing.
    hook = b.preload("delete Navigator.prototype.clipboard;")
    b.open(serve().origin + "/")
    calculate("3", "4")
    b.until(f"{area} || null", 10)
    b.js("cmdClear.focus()")
    b.press("c", 2)
    b.click_at(*middle(b, "lblArea"), button="right")
    expect("no clipboard: the menu's Copy greyed", [False, True],
           b.js("[copyMenu.hidden, copyItem.disabled]"))
    b.press("Escape")
    b.unpreload(hook)

    # A Home Screen app on iOS (navigator.standalone, which only iOS has) has no reload control:
    # after Exit its line says how to start again there.
    hook = b.preload("Object.defineProperty(Navigator.prototype, 'standalone', { get: () => true });")
    b.open(serve().origin + "/")
    b.click_at(*middle(b, "cmdExit"))
    line = "document.getElementById('ended')"
    check("on the Home Screen, Exit shows its line", b.until(f"!{line}.hidden", 10))
    expect("the line for the Home Screen", b.js(f"{line}.dataset.homeScreen"), b.js(f"{line}.textContent"))
    check("which says where to open it again", "Home Screen" in b.js(f"{line}.textContent"))
    b.unpreload(hook)

    # Keeping the site's storage (which Safari clears after a week unvisited unless asked):
    # asked where the browser puts no question to the user, never where it would.
    for why, answer, asked in [
            ("Safari, which has no such permission to query", "throw new TypeError('Type error')", 1),
            ("Firefox, which would ask the user", "return { state: 'prompt' }", None),
            ("a browser that keeps it without asking", "return { state: 'granted' }", 1)]:
        hook = b.preload(
            "Object.defineProperty(Navigator.prototype, 'storage', { get: () => ({ persisted: "
            "async () => false, persist: async () => { window.persistAsked = (window.persistAsked"
            " ?? 0) + 1; return true; } }) }); Object.defineProperty(Navigator.prototype, "
            "'permissions', { get: () => ({ query: async ({ name }) => { window.queried = name; "
            f"{answer}; }} }}) }});")
        b.open(serve().origin + "/")
        expect(f"{why}: the permission asked about", "persistent-storage",
               b.until("window.queried", 20))
        expect(f"{why}: the storage asked to be kept", asked,
               b.until("window.persistAsked", 2) if asked else b.js("window.persistAsked ?? null"))
        b.unpreload(hook)

    # The app's icons by their pixels: each as large as the manifest says, the outline drawn,
    # the maskable one's wholly inside the central circle of 80 % that a launcher's mask keeps.
    b.open(serve().origin + "/")
    outline = "[%d, %d, %d]" % Table().colour("outline")  # the table's, which the icons draw in
    icons = b.js("""(async () => {
      const outline = OUTLINE;
      const manifest = await (await fetch('manifest.webmanifest')).json();
      const touch = document.querySelector('link[rel=apple-touch-icon]').getAttribute('href');
      const icons = [...manifest.icons, { src: touch, sizes: '180x180', type: 'image/png' }];
      const seen = [];
      for (const icon of icons.filter((each) => each.type === 'image/png')) {
        const image = new Image();
        image.src = icon.src;
        await image.decode();
        const size = image.naturalWidth;
        const canvas = Object.assign(document.createElement('canvas'), { width: size, height: size });
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, size, size).data;
        let drawn = 0, outside = 0;
        for (let i = 0; i < data.length; i += 4) {
          if (data[i] !== outline[0] || data[i + 1] !== outline[1] || data[i + 2] !== outline[2]) continue;
          drawn++;
          const x = (i / 4) % size + 0.5 - size / 2, y = Math.floor(i / 4 / size) + 0.5 - size / 2;
          if (x * x + y * y > (0.4 * size) ** 2) outside++;
        }
        seen.push([icon.src, icon.sizes, `${size}x${image.naturalHeight}`, icon.purpose ?? 'any',
                   drawn > 0, outside]);
      }
      return [manifest.id, seen];
    })()""".replace("OUTLINE", outline))
    expect("the app's id, the same in every release", "./", icons[0])
    sizes = {src: (declared, actual, purpose, drawn, outside)
             for src, declared, actual, purpose, drawn, outside in icons[1]}
    for src in ["tavrel-48.png", "tavrel-192.png", "tavrel-512.png", "tavrel-maskable-512.png",
                "tavrel-180.png"]:
        check(f"the icon {src} is there", src in sizes, sorted(sizes))
    for src, (declared, actual, purpose, drawn, outside) in sizes.items():
        expect(f"{src}: as large as declared", declared, actual)
        check(f"{src}: the outline drawn", drawn)
        if purpose == "maskable":
            expect(f"{src}: no red outside the mask's safe circle", 0, outside)
    check("a maskable icon among them", any(p == "maskable" for _, _, p, _, _ in sizes.values()))
    colours = b.js("fetch('manifest.webmanifest').then((r) => r.json()).then((m) => [m.theme_color, "
                   "document.querySelector('meta[name=theme-color]')?.content ?? null])")
    expect("the page's theme colour, which Safari takes, is the manifest's", colours[0], colours[1])

    expect("no error in the pages", [], b.page_errors())
finally:
    b.close()
    for each in servers:
        each.stop()
    shutil.rmtree(work, ignore_errors=True)

finish()
