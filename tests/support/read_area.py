# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""read_area.py: prints the area Tavrel's result shows, as a screen reader reads it over AT-SPI
(the result is named "Area" and its value); an empty line while it is empty. Exit status 1 if no
Tavrel window is on the accessibility bus within 20 s. The tests' screen-reader check imports
its helpers."""
import sys
import time

import pyatspi


def find_frame(timeout=20):
    """Tavrel's window on the accessibility bus, or None."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child is not None and child.name == "Area of a Tavrel":
                    return child
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def shown_area(frame):
    names = [node.name for node in descendants(frame) if node.getRoleName() == "label"]
    shown = [name[len("Area "):] for name in names if name.startswith("Area ")]
    return shown[0] if shown else ""


if __name__ == "__main__":
    frame = find_frame()
    if frame is None:
        sys.exit(1)
    print(shown_area(frame))
