# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""bidi.py: the page tests' browser as Firefox ESR headless, driven over WebDriver BiDi (its own
WebSocket, python3-websocket), with the same methods as cdp.Browser where Firefox can do them.
Preferences (language, text size) are the profile's, so they take a new browser: restart(prefs)."""
import itertools
import json
import pathlib
import re
import shutil
import subprocess
import tempfile
import time

import websocket

from cdp import Restartable, exchange, wait_until

# A quiet profile: no first-run pages, no updates, no telemetry or remote settings over the
# network (the page's own requests are the ones the tests count), the clipboard readable by the
# page without a prompt.
BASE_PREFS = {
    "remote.active-protocols": 1,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "app.update.disabledForTesting": True,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "services.settings.server": "http://127.0.0.1:9/",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "dom.events.testing.asyncClipboard": True,
    "ui.key.menuAccessKeyFocuses": False,
    # Focus as in a window in front: a headless window never gets the system focus otherwise, and
    # a button is then not pressed by its keys.
    "focusmanager.testing": True,
}

KEYS = {"Enter": "\ue007", "Tab": "\ue004", " ": " ", "Escape": "\ue00c", "c": "c"}
MODIFIERS = [(1, "\ue00a"), (2, "\ue009"), (4, "\ue03d"), (8, "\ue008")]


def plain(value):
    """A BiDi remote value as Python."""
    kind = value.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind == "array":
        return [plain(v) for v in value.get("value", [])]
    if kind == "object":
        return {k: plain(v) for k, v in value.get("value", [])}
    return value.get("value", {} if kind in ("node", "window", "promise", "function") else None)


class Browser(Restartable):
    kind = "firefox"

    def __init__(self, prefs=None, width=800, height=700):
        self.prefs = dict(prefs or {})
        self.width, self.height = width, height
        self._start()

    def _start(self):
        self.profile = tempfile.mkdtemp(prefix="tavrel-firefox-")
        pathlib.Path(self.profile, "user.js").write_text("".join(
            f"user_pref({json.dumps(k)}, {json.dumps(v)});\n"
            for k, v in {**BASE_PREFS, **self.prefs}.items()))
        self.log = pathlib.Path(self.profile, "firefox.log")
        self._launch(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stdout=self.log.open("w"), stderr=subprocess.STDOUT)

    def _connect(self):
        address = wait_until(lambda: re.search(r"WebDriver BiDi listening on (ws://\S+)",
                                                self.log.read_text()), 60)
        if not address:
            raise RuntimeError("Firefox did not start")
        # No Origin header: Firefox refuses a WebSocket from a page of another origin.
        self.socket = websocket.create_connection(address.group(1) + "/session", timeout=60,
                                                  suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []
        self.call("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": False}})
        self.call("session.subscribe", events=["network.beforeRequestSent", "log.entryAdded"])
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.viewport(self.width, self.height)
        # Every refusal of the page's policy, as the page itself hears of it.
        self.call("script.addPreloadScript", functionDeclaration=(
            "() => { window.refusedByPolicy = []; document.addEventListener("
            "'securitypolicyviolation', (e) => window.refusedByPolicy.push(e.violatedDirective)); }"))

    def new_page(self):
        """A new tab to drive, as when the page closed its own; a new browser where that was its
        last window, with which Firefox ends."""
        try:
            self.context = self.call("browsingContext.create", type="tab")["context"]
            self.viewport(self.width, self.height)
        except (RuntimeError, ValueError, websocket.WebSocketException, OSError):
            self.restart({})

    def tab(self):
        """The tab being driven, to come back to with use() after new_page()."""
        return self.context

    def use(self, tab):
        """Drives `tab` from now on, brought to the front as a user's click on it would."""
        self.context = tab
        self.call("browsingContext.activate", context=tab)

    def page_closed(self):
        """Whether the page's tab is gone (the page may close it, as Exit does)."""
        try:
            contexts = self.call("browsingContext.getTree")["contexts"]
        except (RuntimeError, ValueError, websocket.WebSocketException, OSError):
            return True  # and the browser with it
        return all(c["context"] != self.context for c in contexts)

    def call(self, method, **params):
        message = {"id": next(self.ids), "method": method, "params": params}
        return exchange(self.socket, message, self.events, lambda answer: (
            f"{answer.get('error')}: {answer.get('message')}"
            if answer.get("type") == "error" else None))

    def js(self, expression):
        result = self.call("script.evaluate", expression=expression,
                           target={"context": self.context}, awaitPromise=True,
                           userActivation=True)
        if result.get("type") == "exception":
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return plain(result["result"])

    def until(self, expression, deadline=20):
        return wait_until(lambda: self.js(expression), deadline)

    def open(self, url):
        try:
            self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")
        except RuntimeError:
            return None  # an error page, as with the server gone
        return self.until("document.readyState === 'complete' && "
                          "document.documentElement.dataset.ready !== undefined")

    def navigate(self, url):
        """Loads `url` without waiting for the page to be ready (it may never be)."""
        try:
            self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")
        except RuntimeError:
            return None
        return self.until("document.readyState === 'complete'")

    def preload(self, source):
        """Runs `source` in every page loaded from now on, before the page's own scripts; a
        handle for unpreload()."""
        return self.call("script.addPreloadScript",
                         functionDeclaration=f"() => {{ {source} }}")["script"]

    def unpreload(self, handle):
        self.call("script.removePreloadScript", script=handle)

    def _keys(self, steps):
        self.call("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": steps}])

    def key_down(self, key, modifiers=0, repeat=False):
        # A key pressed again before its release is the held key's repeat.
        self._keys([{"type": "keyDown", "value": code} for bit, code in MODIFIERS
                    if modifiers & bit] + [{"type": "keyDown", "value": KEYS[key]}])

    def key_up(self, key, modifiers=0):
        self._keys([{"type": "keyUp", "value": KEYS[key]}] +
                   [{"type": "keyUp", "value": code} for bit, code in reversed(MODIFIERS)
                    if modifiers & bit])

    def press(self, key, modifiers=0):
        self.key_down(key, modifiers)
        self.key_up(key, modifiers)

    def type(self, text):
        steps = []
        for char in text:
            steps += [{"type": "keyDown", "value": char}, {"type": "keyUp", "value": char}]
        self._keys(steps)

    def click_at(self, x, y, button="left"):
        number = {"left": 0, "right": 2}[button]
        self.call("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": number},
                        {"type": "pointerUp", "button": number}]}])

    def viewport(self, width, height, ratio=None):
        """The page's viewport, and its device pixel ratio if given (else the browser's own)."""
        self.width, self.height = width, height
        extra = {} if ratio is None else {"devicePixelRatio": ratio}
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height}, **extra)

    def screenshot(self):
        """The viewport as PNG bytes."""
        import base64
        return base64.b64decode(self.call("browsingContext.captureScreenshot",
                                          context=self.context)["data"])

    def requests(self):
        return [e["params"]["request"]["url"] for e in self.events
                if e.get("method") == "network.beforeRequestSent"]

    def policy_refusals(self):
        return self.js("window.refusedByPolicy ?? []") or []

    def page_errors(self):
        """The uncaught errors of the pages' scripts: those with a frame of a script in the
        stack. Firefox 140 also logs an error of its own, with no stack, as it opens a new tab."""
        return [e["params"].get("text") for e in self.events
                if e.get("method") == "log.entryAdded" and e["params"].get("level") == "error"
                and e["params"].get("type") == "javascript"
                and any(frame.get("url") for frame in
                        e["params"].get("stackTrace", {}).get("callFrames", []))]

    def close(self):
        try:
            self.call("session.end")
        except Exception:  # noqa: BLE001 - already gone
            pass
        try:
            self.socket.close()
        except Exception:  # noqa: BLE001 - already gone
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
