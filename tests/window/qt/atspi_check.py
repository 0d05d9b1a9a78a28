# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""What a screen reader gets from Tavrel over AT-SPI: the controls' roles and names (the table's
captions, from layout-dump), and the spoken change of the area after Calculate is pressed through
the accessibility interface itself. Run by atspi_test.sh inside its own D-Bus session with the
accessibility bus up."""
import os
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from checks import check, finish  # noqa: E402
from read_area import descendants, find_frame  # noqa: E402
from table import Table  # noqa: E402

table = Table()

frame = find_frame()
check("the window is on the accessibility bus, named by its title", frame is not None)
if frame is None:
    finish()
# Roles by AT-SPI's own values: their names are the library's to word (a push button is "push
# button" in Debian 12's at-spi2-core and "button" in Debian 13's).
check("the window is a frame", frame.getRole() == pyatspi.ROLE_FRAME)

controls = {}
for node in descendants(frame):
    controls.setdefault((node.getRole(), node.name), node)
print("controls:", sorted((str(role), name) for role, name in controls))

roles = {"txtLength": pyatspi.ROLE_TEXT, "txtWidth": pyatspi.ROLE_TEXT,
         "cmdCalculate": pyatspi.ROLE_PUSH_BUTTON, "cmdClear": pyatspi.ROLE_PUSH_BUTTON,
         "cmdExit": pyatspi.ROLE_PUSH_BUTTON, "lblArea": pyatspi.ROLE_LABEL}
for control, role in roles.items():
    name = table.spoken_name(control)
    check(f"{control}: {role} named {name!r}", (role, name) in controls)

length = controls.get((pyatspi.ROLE_TEXT, table.spoken_name("txtLength")))
width = controls.get((pyatspi.ROLE_TEXT, table.spoken_name("txtWidth")))
calculate = controls.get((pyatspi.ROLE_PUSH_BUTTON, table.spoken_name("cmdCalculate")))
said = f"{table.spoken_name('lblArea')} 12"
if length and width and calculate:
    length.queryEditableText().setTextContents("3")
    width.queryEditableText().setTextContents("4")
    heard = []

    def on_name(event):
        heard.append(event.source.name)
        if event.source.name == said:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")

    def press():
        action = calculate.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
        return False

    # Pressed once the listener runs; the loop ends on the name it waits for, or else, a slow
    # machine allowed for, at a deadline.
    GLib.idle_add(press)
    GLib.timeout_add_seconds(60, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print("name changes heard:", heard)
    check(f"a screen reader hears the new area as {said!r}", said in heard)

finish()
