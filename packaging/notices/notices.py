# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""notices.py: what a download carries of others' code, from the linker's own record.

  notices.py text KIND VERSION OUT MAP...   THIRD-PARTY-NOTICES.txt for a download: KIND is
                                            portable (the Windows programs), setup (and NSIS's
                                            stub, which the installer and its uninstaller are),
                                            or web (the WebAssembly module); deb, the Debian
                                            package's programs, has no notices file: they link
                                            only the system's start-up files statically
  notices.py components KIND MAP...         the components found, one JSON object a line
  notices.py check                          every component's sections and licences against the
                                            copyright files of the packages installed here

Each MAP is a linker map (-Map) of a shipped program. Every file it took from outside the build
folder is matched to a component of components.json; one that matches none stops the build, so
that no library is ever shipped without its notice. The texts are the Debian packages' own
copyright files and the licences they point to in /usr/share/common-licenses, so they follow the
toolchain installed."""
import fnmatch
import functools
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = json.load(open(os.path.join(HERE, "components.json"), encoding="utf-8"))
COMPONENTS = TABLE["components"]
KINDS = {"portable": ["windows"], "setup": ["windows", "setup"], "web": ["web"], "deb": ["deb"]}
# An archive's member, "libc++.a(charconv.cpp.o)"; an object file on its own.
MEMBER = re.compile(r"(/[^\s():]+\.(?:a|lib))\(([^)\s]+)\)")
OBJECT = re.compile(r"(/[^\s():]+\.o)(?=[\s:]|$)")


def linked_inputs(map_path):
    """(path, member or None) of every file outside the build folder that the map's link took."""
    build = os.path.dirname(os.path.abspath(map_path))
    while build != "/" and not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        build = os.path.dirname(build)
    found = set()
    with open(map_path, encoding="utf-8", errors="replace") as text:
        for line in text:
            for path, member in MEMBER.findall(line):
                found.add((os.path.normpath(path), member))
            for path in OBJECT.findall(MEMBER.sub("", line)):
                found.add((os.path.normpath(path), None))
    return {(path, member) for path, member in found
            if not path.startswith(build + "/") and os.path.exists(path)}


def component_of(path, member):
    real = os.path.realpath(path)
    for component in COMPONENTS:
        if not any(fnmatch.fnmatch(p, pattern) for p in (path, real)
                   for pattern in component["files"]):
            continue
        if any(p in component.get("except", []) for p in (path, real)):
            continue
        if "members" in component and not (
                member and any(fnmatch.fnmatch(member, m) for m in component["members"])):
            continue
        return component
    return None


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


@functools.lru_cache(maxsize=None)
def field_of(instance, field):
    """A field of one installed package instance: NAME:ARCH, or a bare NAME for one of
    Architecture: all. A bare name of a library multiarch installs for two architectures would
    be answered for both, run together (2.36-9+deb12u152.36-9+deb12u15): an error here."""
    answer = run("dpkg-query", "-W", f"-f=${{{field}}}\n", instance).splitlines()
    if len(answer) != 1:
        raise SystemExit(f"dpkg-query answers {len(answer)} {field.lower()}s of {instance}, not one")
    return answer[0]


def version_of(instance):
    return field_of(instance, "Version")


def package_of(instance):
    """The package's name without its architecture: libc6-dev for libc6-dev:amd64."""
    return instance.split(":", 1)[0]


@functools.lru_cache(maxsize=None)
def owner_of(path):
    """The installed package instance that holds `path` (dpkg -S), or None: NAME:ARCH where
    dpkg names the architecture (libc6-dev:amd64: /usr/lib/x86_64-linux-gnu/crt1.o), the bare
    name where it does not (an Architecture: all package, or one of the machine's alone)."""
    for candidate in (path, os.path.realpath(path)):
        answer = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if answer.returncode == 0:
            return answer.stdout.split(": ", 1)[0].split(",")[0].strip()
    return None


def copyright_of(package):
    return open(f"/usr/share/doc/{package}/copyright", encoding="utf-8").read()


def sections(text):
    """A machine-readable copyright file's Files paragraphs: {pattern line: licence name}."""
    found = {}
    for paragraph in re.split(r"\n\s*\n", text):
        files = re.search(r"^Files:\s*(.*)$", paragraph, re.M)
        licence = re.search(r"^License:\s*(.*)$", paragraph, re.M)
        if files and licence:
            found[files.group(1).strip()] = licence.group(1).strip()
    return found


def spdx(component):
    """The component's licence as an SPDX expression, from the table's mapping."""
    names = list(component["sections"].values()) if "sections" in component else [component["licence"]]
    ids = []
    for name in names:
        if name not in TABLE["spdx"]:
            raise SystemExit(f"{component['name']}: no SPDX identifier for Debian's {name!r}")
        if TABLE["spdx"][name] not in ids:
            ids.append(TABLE["spdx"][name])
    return " AND ".join(f"({i})" if " WITH " in i and len(ids) > 1 else i for i in ids)


def check(component):
    """What is wrong with the component's entry against its package's copyright file here."""
    try:
        text = copyright_of(component["package"])
    except OSError as error:
        return [f"{component['name']}: {error}"]
    problems = []
    found = sections(text)
    for pattern, licence in component.get("sections", {}).items():
        if pattern not in found:
            problems.append(f"{component['name']}: no 'Files: {pattern}' in {component['package']}'s copyright")
        elif found[pattern] != licence:
            problems.append(f"{component['name']}: 'Files: {pattern}' is {found[pattern]!r}, "
                            f"not {licence!r}")
    for name in component.get("texts", []):
        if f"/usr/share/common-licenses/{name}" not in text:
            problems.append(f"{component['name']}: {component['package']}'s copyright points "
                            f"to no /usr/share/common-licenses/{name}")
    if "says" in component and component["says"] not in text:
        problems.append(f"{component['name']}: {component['package']}'s copyright lacks "
                        f"{component['says']!r}")
    return problems


def found_components(kind, maps):
    """The components the maps' programs carry, and (for setup) the NSIS stub; exits on a linked
    file that no component names."""
    wanted = KINDS[kind]
    found, unknown = {}, []
    for map_path in maps:
        for path, member in sorted(linked_inputs(map_path)):
            component = component_of(path, member)
            if component is None or not set(component["downloads"]) & set(wanted):
                unknown.append(f"{path}{f'({member})' if member else ''} from {owner_of(path)}")
                continue
            owner = owner_of(path)
            if owner is None or package_of(owner) != component["package"]:
                unknown.append(f"{path}: from {owner}, where {component['name']} names "
                               f"{component['package']}")
                continue
            # The instance the file came from: the build's architecture's, where two are installed.
            found.setdefault(component["name"], dict(component, instance=owner))
    if "setup" in wanted:
        for component in COMPONENTS:
            if "setup" in component["downloads"] and all(os.path.exists(f) for f in component["files"]):
                found.setdefault(component["name"],
                                 dict(component, instance=owner_of(component["files"][0])))
    if unknown:
        raise SystemExit("linked in, but named by no component of components.json:\n  " +
                         "\n  ".join(sorted(set(unknown))))
    problems = [p for c in found.values() for p in check(c)]
    if problems:
        raise SystemExit("\n".join(problems))
    return [found[c["name"]] for c in COMPONENTS if c["name"] in found]


def text(kind, version, components):
    lines = [f"Third-party notices for Tavrel {version} ({kind})", "",
             "Besides Tavrel's own code, under the licence in LICENSE.txt, this download carries the",
             "following, linked into its programs, each under the licence named and given below.", ""]
    for c in components:
        lines += [f"  {c['name']}: {c['description']}.",
                  f"    From Debian's {c['package']} {version_of(c['instance'])}; {spdx(c)}."]
    lines.append("")
    # Each copyright file once (GCC's C and C++ compilers share one), then the licence texts it
    # points to for what is linked.
    files = {}
    for c in components:
        files.setdefault(os.path.realpath(f"/usr/share/doc/{c['package']}/copyright"), []).append(c)
    referenced = []
    for path, sharing in files.items():
        packages = sorted({f"{c['package']} {version_of(c['instance'])}" for c in sharing})
        lines += ["=" * 78, f"The copyright file of {', '.join(packages)}", "=" * 78, "",
                  open(path, encoding="utf-8").read().rstrip(), ""]
        referenced += [t for c in sharing for t in c.get("texts", []) if t not in referenced]
    for name in referenced:
        lines += ["=" * 78, f"/usr/share/common-licenses/{name}", "=" * 78, "",
                  open(f"/usr/share/common-licenses/{name}", encoding="utf-8").read().rstrip(), ""]
    return "\n".join(lines)


def main(argv):
    if argv[:1] == ["check"]:
        problems = [p for c in COMPONENTS for p in check(c)]
        print("\n".join(problems) or "every component's sections and licences are as named")
        return 1 if problems else 0
    if len(argv) >= 3 and argv[0] == "components":
        for c in found_components(argv[1], argv[2:]):
            print(json.dumps({"name": c["name"], "package": c["package"],
                              "version": version_of(c["instance"]), "licence": spdx(c)}))
        return 0
    if len(argv) >= 5 and argv[0] == "text":
        kind, version, out, maps = argv[1], argv[2], argv[3], argv[4:]
        body = text(kind, version, found_components(kind, maps)) + "\n"
        if kind != "web":
            body = body.replace("\n", "\r\n")  # for Notepad
        with open(out, "w", encoding="utf-8", newline="") as written:
            written.write(body)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
