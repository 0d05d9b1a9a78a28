# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""table.py: the window's table as the Python tests read it, from the layout-dump program
(tests/support/layout_dump.h) rather than copied, so that a caption or a colour changed in
window/layout.h changes what every test expects.
  Table(DUMP)              DUMP: layout-dump's path (else $TAVREL_LAYOUT_DUMP)
  .title                   the window's title
  .caption(NAME)           NAME's caption
  .spoken_name(NAME)       what a screen reader names NAME by: its prompt's caption, else its own
  .colour(WHAT)            (red, green, blue) of background, prompts or outline"""
import os
import subprocess


class Table:
    def __init__(self, dump=None):
        dump = dump or os.environ["TAVREL_LAYOUT_DUMP"]
        self.captions, self.prompts, self.colours, self.title = {}, {}, {}, ""
        for line in subprocess.run([dump], check=True, capture_output=True,
                                   text=True).stdout.splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "title":
                self.title = rest
            elif kind == "caption":
                name, _, text = rest.partition(" ")
                self.captions[name] = text
            elif kind == "names":
                prompt, control = rest.split()
                self.prompts[control] = prompt
            elif kind == "colour":
                what, *rgb = rest.split()
                self.colours[what] = tuple(int(v) for v in rgb)

    def caption(self, name):
        return self.captions[name]

    def spoken_name(self, name):
        return self.captions[self.prompts.get(name, name)]

    def colour(self, what):
        return self.colours[what]
