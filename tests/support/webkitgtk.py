# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""webkitgtk.py: the page tests' browser as WebKitGTK's own web view (WebKit, the engine of Safari
and of every browser on an iPhone or iPad), driven through its GObject API by a host process
(tests/support/webkit_host.py) on an Xvfb display of its own, with real input through XTest
(xdotool). The subset of cdp.Browser's methods that the field and pixel tests use, and the zoom,
which WebDriver does not have."""
import base64
import json
import os
import pathlib
import select
import shutil
import subprocess
import tempfile
import time

from cdp import wait_until
from webkit import end, start_xvfb

HOST = pathlib.Path(__file__).with_name("webkit_host.py")
# cdp's key names and modifier bits (1 Alt, 2 Ctrl, 4 Meta, 8 Shift), in xdotool's words.
KEYS = {"Enter": "Return", "Tab": "Tab", " ": "space", "Escape": "Escape", "c": "c"}
MODIFIERS = [(1, "alt"), (2, "ctrl"), (4, "super"), (8, "shift")]


class Browser:
    kind = "webkit"

    def __init__(self, language="en-US", scale=1, width=800, height=700, accessible=False):
        """A web view `width` x `height` in CSS pixels, at a whole device `scale` (GTK 3 knows no
        other), its language `language`; on the accessibility bus where `accessible`."""
        self.data = tempfile.mkdtemp(prefix="tavrel-webkitgtk-")
        self.ids = 0
        self.page = 0
        self.xvfb, display = start_xvfb()
        self.host = None
        try:
            if not display:
                raise RuntimeError("Xvfb did not start")
            self.x_display = f":{display}"
            env = {**os.environ, "DISPLAY": self.x_display, "GDK_SCALE": str(scale),
                   "GDK_BACKEND": "x11"}
            if not accessible:
                env["NO_AT_BRIDGE"] = "1"
            self.host = subprocess.Popen(["/usr/bin/python3", str(HOST), self.data, language],
                                         env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         text=True)
            self.viewport(width, height)
            self.version = self.js("navigator.userAgent.match(/AppleWebKit\\/([0-9.]+)/)?.[1]")
        except BaseException:
            self.close()  # a browser that never came up leaves no server behind
            raise

    def _do(self, op, *args, deadline=60):
        self.ids += 1
        self.host.stdin.write(json.dumps({"id": self.ids, "op": op, "args": list(args)}) + "\n")
        self.host.stdin.flush()
        end = time.monotonic() + deadline
        while True:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.host.stdout], [], [], left)[0]:
                raise RuntimeError(f"{op} {args}: no answer in {deadline} s")
            line = self.host.stdout.readline()
            if not line:
                raise RuntimeError(f"{op} {args}: the web view's host ended")
            message = json.loads(line)
            if message["id"] == self.ids:
                if message["error"]:
                    raise RuntimeError(f"{op} {args}: {message['error']}")
                return message["value"]

    def js(self, expression):
        """The value of a JavaScript expression in the page (promises awaited)."""
        return self._do("js", expression)

    def until(self, expression, deadline=20):
        return wait_until(lambda: self.js(expression), deadline)

    def open(self, url):
        self._do("load", url)
        return self.until(f"location.href === {json.dumps(url)} && document.readyState === "
                          "'complete' && document.documentElement.dataset.ready !== undefined")

    def navigate(self, url):
        """Loads `url` without waiting for the page to be ready (it may never be)."""
        self._do("load", url)
        return self.until(f"location.href === {json.dumps(url)} && "
                          "document.readyState === 'complete'")

    def preload(self, source):
        """Runs `source` in every page loaded from now on, before the page's own scripts; a
        handle for unpreload()."""
        return self._do("preload", source)

    def unpreload(self, handle):
        self._do("unpreload", handle)

    def new_page(self):
        """A second window on the same browser (its workers and caches shared), driven from now."""
        self.page = self._do("new_page")

    def tab(self):
        return self.page

    def use(self, tab):
        self.page = tab
        self._do("use", tab)

    def zoom(self, level):
        """The page's zoom, as the browser's View menu sets it (1 is 100 %)."""
        self._do("zoom", level)

    def viewport(self, width, height, ratio=None):
        if ratio not in (None, 1):
            raise ValueError("WebKitGTK's ratio is its process's GDK_SCALE")
        self._do("resize", width, height)

    def click_at(self, x, y, button="left"):
        """A real click at CSS pixels x, y of the page."""
        _, pixels = self._do("window")
        self._do("click", x * pixels, y * pixels, {"left": 1, "middle": 2, "right": 3}[button])

    def press(self, key, modifiers=0):
        names = [name for bit, name in MODIFIERS if modifiers & bit] + [KEYS[key]]
        self._do("key", "+".join(names))

    def type(self, text):
        self._do("type", text)

    def screenshot(self):
        """The page as WebKit draws it now, in device pixels, as PNG bytes."""
        return base64.b64decode(self._do("snapshot"))

    def clipboard(self, text=None):
        """The system clipboard's text, read as another program pasting reads it; or set."""
        return self._do("clipboard", *([] if text is None else [text]))

    def page_closed(self):
        """Whether the page closed its window (window.close() where the engine allows it)."""
        return self._do("closed")

    def page_errors(self):
        """The page's uncaught errors and rejections."""
        return self._do("errors")

    def close(self):
        if self.host and self.host.poll() is None:
            try:
                self._do("close", deadline=10)
            except (RuntimeError, OSError):
                pass  # stuck or gone: ended below all the same
        end(self.host, self.xvfb)
        shutil.rmtree(self.data, ignore_errors=True)
