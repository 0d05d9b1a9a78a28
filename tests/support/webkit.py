# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""webkit.py: the page tests' browser as WebKitGTK's MiniBrowser (WebKit, the engine of Safari and
of every browser on an iPhone or iPad), driven by WebKitWebDriver (Debian's webkit2gtk-driver) over
the W3C WebDriver protocol, on an Xvfb display of its own. A subset of cdp.Browser's methods."""
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request

from cdp import wait_until

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
KEYS = {"Enter": "\ue007", "Tab": "\ue004", " ": " ", "Escape": "\ue00c"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_xvfb(screen="1280x1024x24"):
    """An X server on a free display of its own: the process and its display number ("" where
    it did not start)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen,
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                            stderr=subprocess.DEVNULL)
    os.close(write)
    # Xvfb writes the number and its newline apart, and dies of the second write if the pipe is
    # closed in between: read up to the newline (a busy machine widens that gap).
    with os.fdopen(read, "rb") as announced:
        return xvfb, announced.readline().decode().strip()


def end(*processes):
    """Ends each process still running (None for one never started): asked, then made to."""
    for process in processes:
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Browser:
    kind = "webkit"

    def __init__(self, language="C.UTF-8", locales=None):
        """MiniBrowser in `language`: WebKitGTK takes the page's language from the process locale,
        which must exist, in `locales` (LOCPATH) where it is not the system's."""
        self.xvfb, display = start_xvfb()
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
        env["DISPLAY"] = f":{display}"
        env.pop("LANG", None)
        env.update(LANG=language, LC_ALL=language)
        if locales:
            env["LOCPATH"] = str(locales)
        self.base = f"http://127.0.0.1:{free_port()}"
        self.driver = subprocess.Popen(["WebKitWebDriver", f"--port={self.base.rsplit(':', 1)[1]}"],
                                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not display:
                raise RuntimeError("Xvfb did not start")
            if not wait_until(self._up, 30):
                raise RuntimeError("WebKitWebDriver did not start")
            answer = self._call("POST", "/session", {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}}})
        except BaseException:
            self.close()  # a browser that never came up leaves no server or driver behind
            raise
        self.session = f"/session/{answer['sessionId']}"
        self.version = answer["capabilities"].get("browserVersion")

    def _up(self):
        try:
            urllib.request.urlopen(self.base + "/status", timeout=1).close()
            return True
        except OSError:
            return False

    def _call(self, method, path, body=None):
        request = urllib.request.Request(self.base + path, method=method,
                                         data=None if body is None else json.dumps(body).encode(),
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                return json.load(response)["value"]
        except urllib.error.HTTPError as error:
            raise RuntimeError(f"{method} {path}: {json.load(error)['value']}") from None
        except TimeoutError:
            raise RuntimeError(f"{method} {path} {body}: no answer in 60 s") from None

    def call(self, method, path, body=None):
        return self._call(method, self.session + path, body)

    def js(self, expression):
        """The value of a JavaScript expression in the page (a promise awaited)."""
        value = self.call("POST", "/execute/async", {"script": (
            "const done = arguments[0]; Promise.resolve().then(() => (" + expression + "))"
            ".then(done, (e) => done({ thrown: String(e) }));"), "args": []})
        if isinstance(value, dict) and "thrown" in value:
            raise RuntimeError(f"{expression}: {value['thrown']}")
        return value

    def until(self, expression, deadline=20):
        return wait_until(lambda: self.js(expression), deadline)

    def open(self, url):
        self.call("POST", "/url", {"url": url})
        return self.until("document.readyState === 'complete' && "
                          "document.documentElement.dataset.ready !== undefined")

    def click(self, element_id):
        """A real click on the element, as WebDriver makes it."""
        found = self.call("POST", "/element", {"using": "css selector", "value": f"#{element_id}"})
        self.call("POST", f"/element/{found[ELEMENT]}/click", {})

    def press(self, key, shift=False):
        steps = ([{"type": "keyDown", "value": "\ue008"}] if shift else []) + [
            {"type": "keyDown", "value": KEYS[key]}, {"type": "keyUp", "value": KEYS[key]}] + (
            [{"type": "keyUp", "value": "\ue008"}] if shift else [])
        self.call("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": steps}]})

    def type(self, text):
        steps = []
        for char in text:
            steps += [{"type": "keyDown", "value": char}, {"type": "keyUp", "value": char}]
        self.call("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": steps}]})

    def close(self):
        try:
            if getattr(self, "session", None):
                request = urllib.request.Request(self.base + self.session, method="DELETE")
                urllib.request.urlopen(request, timeout=10).close()
        except OSError:
            pass  # the driver gone or stuck: ended below all the same
        end(getattr(self, "driver", None), self.xvfb)
