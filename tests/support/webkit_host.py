# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""webkit_host.py DATA LANGUAGE: WebKitGTK's web view in windows of its own, driven through its
GObject API by the commands of tests/support/webkitgtk.py, one JSON line each on stdin, each
answered by one JSON line on stdout. A process of its own because GTK takes its display and its
device scale (GDK_SCALE) once per process, and so that its main loop runs all the time, never
blocked by a test waiting. What WebDriver cannot do in WebKit is done here: the zoom, a script
run before the page's own, the browser's language."""
import base64
import io
import itertools
import json
import subprocess
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk, WebKit2  # noqa: E402

data, language = sys.argv[1], sys.argv[2]
manager = WebKit2.WebsiteDataManager(base_data_directory=f"{data}/data",
                                     base_cache_directory=f"{data}/cache")
context = WebKit2.WebContext(website_data_manager=manager)
context.set_preferred_languages([language])
content = WebKit2.UserContentManager()
# The page's uncaught errors, reported from the page as they happen (this API has no console).
content.register_script_message_handler("tavrelErrors")
errors = []
content.connect("script-message-received::tavrelErrors",
                lambda _manager, result: errors.append(result.get_js_value().to_string()))
ERRORS = WebKit2.UserScript(
    "addEventListener('error', (e) => webkit.messageHandlers.tavrelErrors.postMessage("
    "`${e.message} (${e.filename}:${e.lineno})`)); addEventListener('unhandledrejection', (e) => "
    "webkit.messageHandlers.tavrelErrors.postMessage(String(e.reason)));",
    WebKit2.UserContentInjectedFrames.TOP_FRAME, WebKit2.UserScriptInjectionTime.START, None, None)
content.add_script(ERRORS)
scripts = {}
handles = itertools.count(1)  # never one again, so that removing one script cannot free its number
views = []
closed = set()
current = None


def new_view(width=800, height=700):
    global current
    window = Gtk.Window()
    window.set_default_size(width, height)
    window.move(0, 0)
    view = WebKit2.WebView(web_context=context, user_content_manager=content)
    # A page's window.close(), where the engine allows it: the browser would close the tab.
    view.connect("close", lambda closing: closed.add(views.index(closing)))
    window.add(view)
    window.show_all()
    views.append(view)
    current = view
    return len(views) - 1


def answer(ident, value=None, error=None):
    sys.stdout.write(json.dumps({"id": ident, "value": value, "error": error}) + "\n")
    sys.stdout.flush()


def evaluate(ident, expression):
    """The value of `expression` in the page's own world, awaited, as JSON; where it is no
    expression but a list of statements, they are run, with no value. Which it is, is asked of
    the parser in a world of the tests' own: a syntax error in the page's world would reach the
    page as one of its own errors."""
    def run(view, result):
        try:
            statements = not view.call_async_javascript_function_finish(result).to_boolean()
        except GLib.Error as error:
            answer(ident, error=error.message)
            return
        body = f"{expression}\n; return null;" if statements else f"return await ({expression}\n);"
        current.call_async_javascript_function(body, -1, None, None, None, None, done)

    def done(view, result):
        try:
            value = view.call_async_javascript_function_finish(result)
            text = None if value.is_undefined() or value.is_null() else value.to_json(0)
            answer(ident, json.loads(text) if text else None)
        except GLib.Error as error:
            answer(ident, error=error.message)
        except Exception as error:  # noqa: BLE001 - a value JSON cannot hold, say
            answer(ident, error=str(error))
    source = GLib.Variant("a{sv}", {"source": GLib.Variant("s", f"return ({expression}\n);")})
    current.call_async_javascript_function(
        "try { new Function(source); return true; } catch { return false; }", -1, source,
        "tavrel-tests", None, None, run)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def xid():
    return str(current.get_toplevel().get_window().get_xid())


def command(ident, op, args):
    global current
    if op == "js":
        evaluate(ident, args[0])
        return
    if op == "load":
        # Answered once the new document is in place: until then the old one, at the same
        # address, would pass for it.
        view = current

        def changed(_view, event):
            if event == WebKit2.LoadEvent.COMMITTED:
                view.disconnect(handlers.pop())
                view.disconnect(handlers.pop())
                answer(ident)

        def failed(_view, _event, uri, error):
            view.disconnect(handlers.pop())
            view.disconnect(handlers.pop())
            answer(ident, error=f"{uri}: {error.message}")
            return True
        handlers = [view.connect("load-changed", changed), view.connect("load-failed", failed)]
        view.load_uri(args[0])
        return
    elif op == "new_page":
        answer(ident, new_view())
        return
    elif op == "use":
        current = views[args[0]]
        current.get_toplevel().present()
    elif op == "preload":
        script = WebKit2.UserScript(args[0], WebKit2.UserContentInjectedFrames.ALL_FRAMES,
                                    WebKit2.UserScriptInjectionTime.START, None, None)
        handle = next(handles)
        scripts[handle] = script
        content.add_script(script)
        answer(ident, handle)
        return
    elif op == "unpreload":
        content.remove_script(scripts.pop(args[0]))
    elif op == "zoom":
        current.set_zoom_level(args[0])
    elif op == "resize":
        current.get_toplevel().resize(args[0], args[1])
    elif op == "clipboard":
        # What the system clipboard holds, as another program pasting would get it.
        if args:
            Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).set_text(args[0], -1)
        else:
            Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).request_text(
                lambda _clipboard, text: answer(ident, text))
            return
    elif op == "closed":
        answer(ident, views.index(current) in closed)
        return
    elif op == "errors":
        answer(ident, list(errors))
        return
    elif op == "window":
        # The window's X id and the device pixels to one CSS pixel of the page.
        answer(ident, [xid(), current.get_scale_factor() * current.get_zoom_level()])
        return
    elif op == "snapshot":
        def shot(view, result):
            try:
                png = io.BytesIO()
                view.get_snapshot_finish(result).write_to_png(png)
                answer(ident, base64.b64encode(png.getvalue()).decode())
            except Exception as error:  # noqa: BLE001 - said to the caller, never left unanswered
                answer(ident, error=str(error))
        current.get_snapshot(WebKit2.SnapshotRegion.VISIBLE, WebKit2.SnapshotOptions.NONE, None,
                             shot)
        return
    elif op == "click":
        x, y, button = args
        window = xid()
        xdotool("windowraise", window)
        xdotool("mousemove", "--window", window, str(round(x)), str(round(y)))
        xdotool("click", str(button))
    elif op == "key":
        xdotool("windowfocus", "--sync", xid())
        xdotool("key", "--clearmodifiers", *args)
    elif op == "type":
        xdotool("windowfocus", "--sync", xid())
        xdotool("type", "--delay", "0", args[0])
    elif op == "close":
        answer(ident)
        Gtk.main_quit()
        return
    else:
        answer(ident, error=f"no command {op}")
        return
    answer(ident)


def on_input(channel, _condition):
    line = channel.readline()
    if not line:
        Gtk.main_quit()
        return False
    message = json.loads(line)
    try:
        command(message["id"], message["op"], message.get("args", []))
    except Exception as error:  # noqa: BLE001 - said to the caller, and the host goes on
        answer(message["id"], error=f"{type(error).__name__}: {error}")
    return True


new_view()
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                  GLib.IOCondition.IN | GLib.IOCondition.HUP, on_input)
Gtk.main()
