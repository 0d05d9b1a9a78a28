#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""site_sizes.py SITE [--write | --check] DOC...: the web page's sizes as the build made them, in the
documents that state them.

The figures: each file a browser is served, by its name without the content hash (tavrel.js for
tavrel.3f2a0c19be.js), with its bytes and the bytes sent (its precompressed .gz copy, which a
server sends a browser that takes gzip; the file itself where there is none), and the whole of
what a first visit fetches: every file but the notices and the licence (which the page does not
fetch, and the service worker keeps only once read), since the service worker keeps the rest for
use offline. A document holds them between markers, so that a reader sees figures and the
build keeps them:
  <!-- site sizes -->...<!-- /site sizes -->   the table
  <!-- site total -->...<!-- /site total -->   the whole, as "N files, M KiB gzipped"
--write puts the build's figures into each DOC; --check (the default) says which differ, and
ends 1 when any does."""
import pathlib
import re
import sys

site, mode, docs = pathlib.Path(sys.argv[1]), "--check", sys.argv[2:]
if docs and docs[0] in ("--write", "--check"):
    mode, docs = docs[0], docs[1:]

served = sorted((p for p in site.iterdir() if p.suffix != ".gz"),
                key=lambda p: re.sub(r"\.[0-9a-f]{10}\.", ".", p.name))
rows, total, count = [], 0, 0
for path in served:
    name = re.sub(r"\.[0-9a-f]{10}\.", ".", path.name)
    copy = path.with_name(path.name + ".gz")
    sent = copy.stat().st_size if copy.exists() else path.stat().st_size
    if name in ("THIRD-PARTY-NOTICES.txt", "LICENSE.txt"):
        continue  # read where linked, not fetched by the page: the texts of the licences'
    rows.append(f"| {name} | {path.stat().st_size} | {sent} |")
    total += sent
    count += 1
figures = {
    "site sizes": "\n".join(["| file | bytes | sent |", "|---|---:|---:|", *rows,
                             f"| **a first visit** ({count} files) | | **{total}** |"]),
    "site total": f"{count} files, {total / 1024:.1f} KiB gzipped",
}

status = 0
for doc in map(pathlib.Path, docs):
    text = doc.read_text(encoding="utf-8")
    new = text
    for marker, figure in figures.items():
        block = re.compile(rf"(<!-- {marker} -->)(.*?)(<!-- /{marker} -->)", re.S)
        if not block.search(text):
            continue
        inner = f"\n{figure}\n" if "\n" in figure else figure
        new = block.sub(lambda m: m.group(1) + inner + m.group(3), new)
    if not re.search(r"<!-- site (sizes|total) -->", text):
        print(f"{doc}: holds no site figures between markers")
        status = 1
    elif mode == "--write" and new != text:
        doc.write_text(new, encoding="utf-8")
        print(f"{doc}: written")
    elif new != text:
        print(f"{doc}: its figures are not the build's; scripts/site_sizes.py {site} --write {doc}")
        status = 1
    else:
        print(f"{doc}: the build's figures")
sys.exit(status)
