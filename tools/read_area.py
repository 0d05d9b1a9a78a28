"""read_area.py: prints the area Tavrel's result shows, as a screen reader reads it over AT-SPI
(the result is named "Area" and its value); an empty line while it is empty. Exit status 1 if no
Tavrel window is on the accessibility bus within 20 s."""
import sys
import time

import pyatspi


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


deadline = time.time() + 20
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        for frame in app or []:
            if frame is None or frame.name != "Area of a Tavrel":
                continue
            names = [node.name for node in descendants(frame) if node.getRoleName() == "label"]
            shown = [name[len("Area "):] for name in names if name.startswith("Area ")]
            print(shown[0] if shown else "")
            sys.exit(0)
    time.sleep(0.2)
sys.exit(1)
