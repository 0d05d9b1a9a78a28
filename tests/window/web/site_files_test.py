# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""site_files_test.py SITE SOURCE: what the built site serves and what its worker keeps, without a
browser. Tavrel's licence is served beside the notices (LICENSE's text, precompressed too) and
linked from the page's head (rel=license); the worker keeps every file a first visit needs (all
but itself and the precompressed copies) on install, and the licence and the notices only when
first read, so that a first visit does not fetch them."""
import gzip
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from checks import check, expect, finish  # noqa: E402

site, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
licence = (source / "LICENSE").read_bytes()
expect("the served licence is LICENSE's text", licence, (site / "LICENSE.txt").read_bytes())
expect("and its precompressed copy the same", licence,
       gzip.decompress((site / "LICENSE.txt.gz").read_bytes()))
check("the page links it", "<link rel=license href=LICENSE.txt>" in (site / "index.html").read_text())

worker = (site / "sw.js").read_text()
read_files = {"LICENSE.txt", "THIRD-PARTY-NOTICES.txt"}
kept = set(re.findall(r"'\./([^']*)'", re.search(r"const files = \[([^\]]*)\]", worker).group(1))) - {""}
served = {p.name for p in site.iterdir() if p.suffix != ".gz" and p.name != "sw.js"}
expect("the worker keeps on install every file a visit runs", sorted(served - read_files), sorted(kept))
read = re.findall(r"'\./([^']*)'", re.search(r"const read = new Set\(\[([^\]]*)\]", worker).group(1))
expect("and the licence and the notices when first read", sorted(read_files), sorted(read))
finish()
