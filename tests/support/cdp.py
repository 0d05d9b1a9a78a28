# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""cdp.py: a small client of the Chrome DevTools protocol, for the page tests: Debian's Chromium
headless in a profile of its own, driven over one WebSocket (python3-websocket), and a static web
server on loopback that the test can stop (for the offline check).

Not Selenium (Debian's python3-selenium with chromium-driver): what the tests ask of Chromium is
mostly DevTools' own (the accessibility tree, the browser's text size, a phone's metrics and
touch, a script run before the page's, JavaScript off, the cache and the service worker
bypassed, a screenshot at a device scale), which WebDriver has no command for; Selenium reaches
them only through execute_cdp_cmd, this same protocol under one more layer and a driver process.
Nor would it drive WebKitGTK further: its WebDriver lacks the same (webkit_host.py drives the web
view through its GObject API instead), and Firefox ESR on Debian 12 comes without geckodriver
(bidi.py speaks WebDriver BiDi to it directly)."""
import functools
import http.server
import itertools
import json
import os
import pathlib
import re
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time

import websocket


class Site:
    """The folder served at http://127.0.0.1:PORT/ until stop(). By default every file is
    revalidated on each load. plain=True serves as a plain static server does: no Cache-Control,
    the files' own dates as Last-Modified. wasm_type is the type the module is sent as; a `gate`
    (threading.Event) holds the module back until it is set."""

    def __init__(self, folder, plain=False, wasm_type="application/wasm", gate=None):
        handler = type("Handler", (Quiet,), {
            "extensions_map": {**Quiet.extensions_map, ".wasm": wasm_type},
            "plain": plain, "gate": gate})
        handler = functools.partial(handler, directory=str(folder))
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def hashed_name(folder, stem, ext):
    """The name of the site's file STEM.HASH.EXT: the page's module, styles and rules are named by
    their content's hash."""
    names = [p.name for p in pathlib.Path(folder).iterdir()
             if re.fullmatch(rf"{stem}\.[0-9a-f]{{10}}\.{ext}", p.name)]
    if len(names) != 1:
        raise RuntimeError(f"not one {stem}.HASH.{ext} in {folder}: {names}")
    return names[0]


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}
    plain = False
    gate = None

    def do_GET(self):
        if self.gate is not None and self.path.split("?")[0].endswith(".wasm"):
            self.gate.wait(120)
        super().do_GET()

    def end_headers(self):
        # Every file revalidated on each load unless plain: only the service worker may serve
        # the page with the server gone, never the browser's HTTP cache.
        if not self.plain:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def wait_until(what, deadline=20):
    """what()'s first true answer within `deadline` seconds, else None."""
    end = time.time() + deadline
    while True:
        answer = what()
        if answer or time.time() > end:
            return answer
        time.sleep(0.05)


def middle(browser, element_id):
    """The middle of the page's element `element_id`, in CSS pixels of the viewport."""
    return browser.js(f"(r => [r.x + r.width / 2, r.y + r.height / 2])"
                      f"(document.getElementById('{element_id}').getBoundingClientRect())")


def exchange(socket, message, events, error_of):
    """Sends a protocol command and returns its result; the events that come meanwhile are kept
    in `events`. `error_of(answer)` is the protocol's error in an answer, if any."""
    socket.send(json.dumps(message))
    while True:
        answer = json.loads(socket.recv())
        if answer.get("id") == message["id"]:
            if error := error_of(answer):
                raise RuntimeError(f"{message['method']}: {error}")
            return answer.get("result", {})
        events.append(answer)


class Restartable:
    """A browser whose settings are its profile's (language, text sizes): a change takes a new
    browser. Needs profile, prefs, events, close(), _start() and _connect()."""

    def _launch(self, command, **streams):
        """Starts the browser and connects to it; a start that fails leaves no browser behind."""
        self.process = subprocess.Popen(command, **streams)
        try:
            self._connect()
        except Exception:
            self.process.kill()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise

    def restart(self, prefs):
        """A new browser with these profile settings too (the old one's events are kept)."""
        events = self.events
        self.close()
        self.prefs.update(prefs)
        self._start()
        self.events = events + self.events


class Browser(Restartable):
    """Chromium headless with one page, and the protocol's events as they come."""

    kind = "chromium"

    def __init__(self, extra_args=(), prefs=None):
        self.extra_args = list(extra_args)
        self.prefs = dict(prefs or {})
        self._start()

    def _start(self):
        self.profile = tempfile.mkdtemp(prefix="tavrel-chromium-")
        # The profile's own settings, as a user's Preferences file holds them ("webkit.webprefs.
        # minimum_font_size" and the like, nested at each dot); DevTools cannot set them.
        settings = {}
        for name, value in self.prefs.items():
            *parents, leaf = name.split(".")
            node = settings
            for parent in parents:
                node = node.setdefault(parent, {})
            node[leaf] = value
        pathlib.Path(self.profile, "Default").mkdir()
        pathlib.Path(self.profile, "Default", "Preferences").write_text(json.dumps(settings))
        # Room for the whole window at the standard text size unless the test says otherwise.
        size = ([] if any(a.startswith("--window-size") for a in self.extra_args)
                else ["--window-size=800,700"])
        self._launch(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--remote-debugging-port=0", f"--user-data-dir={self.profile}", *size,
             *self.extra_args, "about:blank"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _connect(self):
        port_file = pathlib.Path(self.profile, "DevToolsActivePort")
        if not wait_until(lambda: port_file.exists() and port_file.read_text().count("\n") >= 1, 30):
            raise RuntimeError("Chromium did not start")
        port = port_file.read_text().split("\n")[0]
        # No Origin header: Chromium refuses a DevTools WebSocket from a page of another origin.
        self.browser = websocket.create_connection(
            f"ws://127.0.0.1:{port}{port_file.read_text().split(chr(10))[1]}", timeout=30,
            suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []
        self.new_page()

    def new_page(self):
        """A new tab to drive, as when the page closed its own."""
        target = self.browser_call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.browser_call("Target.attachToTarget", targetId=target,
                                         flatten=True)["sessionId"]
        for domain in ("Network", "Log", "Runtime"):
            self.call(f"{domain}.enable")

    def tab(self):
        """The tab being driven, to come back to with use() after new_page()."""
        return self.session

    def use(self, tab):
        """Drives `tab` from now on, brought to the front as a user's click on it would."""
        self.session = tab
        self.call("Page.bringToFront")

    def page_closed(self):
        """Whether the page's tab is gone (the page may close it, as Exit does)."""
        try:
            self.js("1")
            return False
        except (RuntimeError, websocket.WebSocketException):
            return True

    def call(self, method, **params):
        """A command to the page's session; its result."""
        return self._send({"method": method, "params": params, "sessionId": self.session})

    def browser_call(self, method, **params):
        """A command to the browser itself."""
        return self._send({"method": method, "params": params})

    def _send(self, message):
        message["id"] = next(self.ids)
        return exchange(self.browser, message, self.events, lambda answer: answer.get("error"))

    def js(self, expression):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True, userGesture=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def until(self, expression, deadline=20):
        """Waits for the expression to be true in the page; its last value."""
        return wait_until(lambda: self.js(expression), deadline)

    def open(self, url):
        self.call("Page.navigate", url=url)
        return self.until("document.readyState === 'complete' && "
                          "document.documentElement.dataset.ready !== undefined")

    def navigate(self, url):
        """Loads `url` without waiting for the page to be ready (it may never be)."""
        self.call("Page.navigate", url=url)
        return self.until("location.href !== 'about:blank' && document.readyState === 'complete'")

    def preload(self, source):
        """Runs `source` in every page loaded from now on, before the page's own scripts; a
        handle for unpreload()."""
        self.call("Page.enable")  # without it the script is kept but never run
        return self.call("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]

    def unpreload(self, handle):
        self.call("Page.removeScriptToEvaluateOnNewDocument", identifier=handle)

    # Keys as the user presses them: a key-down (with its text, for the keys that type), and a
    # key-up. Modifiers: 1 Alt, 2 Ctrl, 4 Meta, 8 Shift.
    KEYS = {"Enter": ("Enter", 13, "\r"), "Tab": ("Tab", 9, None), " ": ("Space", 32, " "),
            "Escape": ("Escape", 27, None), "c": ("KeyC", 67, "c")}

    def key_down(self, key, modifiers=0, repeat=False):
        code, vk, text = self.KEYS[key]
        if modifiers & 2 and text and text.isalpha():
            text = None  # Ctrl with a letter types nothing; Ctrl+Enter still sends its "\r"
        params = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                  "windowsVirtualKeyCode": vk, "modifiers": modifiers, "autoRepeat": repeat}
        if text:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", **params)

    def key_up(self, key, modifiers=0):
        code, vk, _ = self.KEYS[key]
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk, modifiers=modifiers)

    def press(self, key, modifiers=0):
        self.key_down(key, modifiers)
        self.key_up(key, modifiers)

    def type(self, text):
        self.call("Input.insertText", text=text)

    def click_at(self, x, y, button="left"):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, clickCount=1)

    def screenshot(self):
        """The viewport as PNG bytes."""
        import base64
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def requests(self):
        """The addresses the page asked for."""
        return [e["params"]["request"]["url"] for e in self.events
                if e.get("method") == "Network.requestWillBeSent"]

    def policy_refusals(self):
        """What the page's Content-Security-Policy refused."""
        return [e["params"]["entry"]["text"] for e in self.events
                if e.get("method") == "Log.entryAdded"
                and "Content Security Policy" in e["params"]["entry"]["text"]]

    def page_errors(self):
        """The page's uncaught errors."""
        return [e["params"]["exceptionDetails"].get("text") for e in self.events
                if e.get("method") == "Runtime.exceptionThrown"]

    def close(self):
        try:
            self.browser_call("Browser.close")
        except Exception:  # noqa: BLE001 - already gone
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
