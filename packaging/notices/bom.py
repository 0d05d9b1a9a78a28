# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""bom.py KIND VERSION DOWNLOAD OUT MAP...: a CycloneDX 1.6 bill of materials (JSON) for a
release's DOWNLOAD of KIND (deb, setup, portable or web; notices.py): the download with its
hashes; Tavrel's own code; each component its programs were linked from, as the linkers' MAPs
record it (notices.py), with its Debian package's version, its SPDX licence and its package URL;
and for the .deb the packages it depends on. It holds no time, and its serial number is derived
from its content, so that a rebuild writes the same bytes."""
import hashlib
import json
import os
import subprocess
import sys
import urllib.parse
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import notices  # noqa: E402

TAVREL_LICENCE = "MIT"  # LICENSE's; Debian calls it Expat
DEVELOPERS = "The Tavrel developers"


def project_home():
    """The project's home page, from the one file that names it; None while none is set."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "project-home.txt")
    lines = [line.strip() for line in open(path, encoding="utf-8")
             if line.strip() and not line.startswith("#")]
    return lines[0] if lines else None


def purl(package, version=None, arch=None):
    """A Debian package's URL (package URL's deb type): name and version percent-encoded."""
    quoted = urllib.parse.quote(package, safe="")
    text = f"pkg:deb/debian/{quoted}"
    if version:
        text += "@" + urllib.parse.quote(version, safe="")
    if arch:
        text += f"?arch={arch}"
    return text


def architecture_of(instance):
    return notices.field_of(instance, "Architecture")


def hashes(path):
    data = open(path, "rb").read()
    return [{"alg": "SHA-256", "content": hashlib.sha256(data).hexdigest()},
            {"alg": "SHA-512", "content": hashlib.sha512(data).hexdigest()}]


def depends_of(deb):
    """The .deb's Depends: each clause's first name, and the clause whole where it says more than
    the name (a version constraint, or alternatives: "fonts-liberation-sans-narrow |
    fonts-liberation (<< 1:2)"), else None."""
    field = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                           text=True).stdout.strip()
    found = []
    for clause in filter(None, (c.strip() for c in field.split(","))):
        name = clause.split("|")[0].strip().partition(" ")[0].split(":")[0]
        found.append((name, clause if clause != name else None))
    return found


def licences(components):
    """Every licence the download's components name, each once, in their order."""
    found = []
    for c in components:
        for choice in c.get("licenses", []):
            text = choice.get("expression") or choice["license"]["id"]
            for term in text.split(" AND "):
                if term not in found:
                    found.append(term)
    return found


def bom(kind, version, download, maps):
    name = os.path.basename(download)
    own = {"type": "application", "bom-ref": "tavrel", "name": "Tavrel", "version": version,
           "description": "Tavrel's own code", "licenses": [{"license": {"id": TAVREL_LICENCE}}]}
    components, refs = [own], ["tavrel"]
    for c in notices.found_components(kind, maps):
        package_version = notices.version_of(c["instance"])
        ref = purl(c["package"], package_version, architecture_of(c["instance"]))
        components.append({
            "type": "library", "bom-ref": f"{ref}#{c['name']}", "name": c["name"],
            "version": package_version, "description": c["description"],
            "licenses": [{"expression": notices.spdx(c)}], "purl": ref,
            "properties": [{"name": "debian:package", "value": c["package"]}]})
        refs.append(f"{ref}#{c['name']}")
    dependencies = [{"ref": "download", "dependsOn": refs}]
    if kind == "deb":
        needed = []
        for package, clause in depends_of(download):
            ref = purl(package)
            entry = {"type": "library", "bom-ref": ref, "name": package, "purl": ref,
                     "scope": "required"}
            if clause:
                entry["properties"] = [{"name": "debian:depends", "value": clause}]
            components.append(entry)
            needed.append(ref)
        dependencies.append({"ref": "tavrel", "dependsOn": needed})
    # The supplier and the authors, the project itself (its home page where it names one).
    home = project_home()
    supplier = {"name": DEVELOPERS, **({"url": [home]} if home else {})}
    document = {
        "bomFormat": "CycloneDX", "specVersion": "1.6", "version": 1,
        "metadata": {"supplier": supplier, "authors": [{"name": DEVELOPERS}], "component": {
            "type": "application", "bom-ref": "download", "name": name, "version": version,
            "hashes": hashes(download),
            "licenses": [{"expression": " AND ".join(licences(components))}]}},
        "components": components, "dependencies": dependencies}
    # The serial number names this content: the same download, the same bill, the same number.
    content = json.dumps(document, sort_keys=True).encode()
    document = {"bomFormat": document.pop("bomFormat"), "specVersion": document.pop("specVersion"),
                "serialNumber": uuid.uuid5(uuid.NAMESPACE_URL, "tavrel-bom:" +
                                           hashlib.sha256(content).hexdigest()).urn, **document}
    return document


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    kind, version, download, out, maps = argv[0], argv[1], argv[2], argv[3], argv[4:]
    with open(out, "w", encoding="utf-8") as written:
        json.dump(bom(kind, version, download, maps), written, indent=2, ensure_ascii=False)
        written.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
