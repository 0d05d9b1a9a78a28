# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""What a screen reader gets from Tavrel over AT-SPI: the controls' roles and names, and the
spoken change of the area after Calculate is pressed through the accessibility interface itself.
Run by atspi_test.sh inside its own D-Bus session with the accessibility bus up."""
import os
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from checks import check, finish  # noqa: E402
from read_area import descendants, find_frame  # noqa: E402

frame = find_frame()
check("the window is on the accessibility bus, named by its title", frame is not None)
if frame is None:
    finish()
check("the window is a frame", frame.getRoleName() == "frame")

controls = {}
for node in descendants(frame):
    controls.setdefault((node.getRoleName(), node.name), node)
print("controls:", sorted(controls))

for role, name in [("text", "Enter the Length"), ("text", "Enter the Width"),
                   ("push button", "Calculate"), ("push button", "Clear"),
                   ("push button", "Exit"), ("label", "Area")]:
    check(f"{role} named {name!r}", (role, name) in controls)

length = controls.get(("text", "Enter the Length"))
width = controls.get(("text", "Enter the Width"))
calculate = controls.get(("push button", "Calculate"))
if length and width and calculate:
    length.queryEditableText().setTextContents("3")
    width.queryEditableText().setTextContents("4")
    heard = []

    def on_name(event):
        heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")

    def press():
        action = calculate.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
        return False

    GLib.timeout_add(300, press)
    GLib.timeout_add(3000, lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print("name changes heard:", heard)
    check("a screen reader hears the new area as 'Area 12'", "Area 12" in heard)

finish()
