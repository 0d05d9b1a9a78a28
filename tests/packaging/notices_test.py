# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""notices_test.py KIND NOTICES|- MAP...: the THIRD-PARTY-NOTICES.txt that the build made for a
download of KIND from the programs' linker maps. The components table agrees with the copyright
files of the toolchain installed here (each section it names is there, with the licence it says);
the notices name each component linked in, with its SPDX licence, and carry its copyright file
and licence texts; the installer's stub is in the setup's notices alone; and a program that links
a library the table does not name, or names under another package, stops the notices."""
import os
import re
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
sys.path.insert(0, os.path.join(here, "..", "..", "packaging", "notices"))
import notices  # noqa: E402
from checks import check, expect, finish  # noqa: E402

kind, built, maps = sys.argv[1], sys.argv[2], sys.argv[3:]
expect("the table agrees with the installed copyright files", [],
       [p for c in notices.COMPONENTS for p in notices.check(c)])
# A package cross-built for another architecture takes the cross toolchain's start-up files.
machine = notices.run("dpkg", "--print-architecture").strip()
arch = os.environ.get("TAVREL_DEB_ARCH", machine)
for_arch = "" if arch == machine else f" for {arch}"

found = notices.found_components(kind, maps)
text = open(built, encoding="utf-8").read() if built != "-" else ""
print("linked in:", ", ".join(c["name"] for c in found))
expected = {"portable": {"mingw-w64 CRT", "winpthreads", "libstdc++", "libgcc"},
            "setup": {"mingw-w64 CRT", "winpthreads", "libstdc++", "libgcc", "NSIS stub"},
            "web": {"wasi-libc", "libc++", "libc++abi"},
            # The Debian package's programs link Qt, the C++ library and the rest dynamically:
            # they embed the start-up files alone, which Debian's copyright files never list.
            "deb": {f"glibc start-up code{for_arch}", f"GCC start-up files{for_arch}"}}[kind]
# What the linkers took as this toolchain links them now; a component that came or went is a
# change to review, not one to pass in silence.
expect("the components of the download", sorted(expected), sorted(c["name"] for c in found))
if built != "-":
    for c in found:
        version = notices.version_of(c["instance"])
        check(f"{c['name']}: named with its package, version and licence",
              f"From Debian's {c['package']} {version}; {notices.spdx(c)}." in text)
        copyright_text = notices.copyright_of(c["package"]).rstrip()
        check(f"{c['name']}: its package's copyright file carried whole", copyright_text in text)
        for name in c.get("texts", []):
            licence = open(f"/usr/share/common-licenses/{name}", encoding="utf-8").read().rstrip()
            check(f"{c['name']}: the text of {name} carried", licence in text)
    check("the programs' own licence pointed to", "LICENSE.txt" in text)
    check("NSIS's stub named only where the download holds it",
          ("NSIS stub:" in text) == (kind == "setup"))
    check("CRLF line ends where Windows' editors read it", (kind != "web") == ("\r\n" in
          open(built, encoding="utf-8", newline="").read()))

# A map that names a library the table does not (here the C library's static archive, which no
# download may carry) stops the notices, naming it and its package.
with tempfile.NamedTemporaryFile("w", suffix=".map", dir=os.path.dirname(maps[0])) as extra:
    extra.write("/usr/lib/x86_64-linux-gnu/libc.a(printf.o)\n")
    extra.flush()
    try:
        notices.found_components(kind, maps + [extra.name])
        stopped = ""
    except SystemExit as error:
        stopped = str(error)
    check("a library no component names stops the notices", "libc.a(printf.o) from libc6-dev"
          in stopped, stopped)

# A component that the table gives another package than the one that holds its files.
component = next(c for c in notices.COMPONENTS if c["name"] == found[0]["name"])  # the table's
real = component["package"]
component["package"] = "zlib1g-dev"
try:
    notices.found_components(kind, maps)
    stopped = ""
except SystemExit as error:
    stopped = str(error)
finally:
    component["package"] = real
# The instance that holds the files is named with its architecture where dpkg names one.
check("a component under another package than its files' stops them",
      re.search(f"from {re.escape(real)}(:[a-z0-9]+)?, where {re.escape(component['name'])} "
                "names zlib1g-dev", stopped), stopped)

# A section whose licence the table misnames is reported against the copyright file.
sectioned = next(c for c in notices.COMPONENTS if "sections" in c)
pattern = next(iter(sectioned["sections"]))
kept = sectioned["sections"][pattern]
sectioned["sections"][pattern] = "GPL-2+"
problems = notices.check(sectioned)
sectioned["sections"][pattern] = kept
check("a misnamed licence is found", any(f"'Files: {pattern}' is {kept!r}" in p for p in problems),
      problems)
finish()
