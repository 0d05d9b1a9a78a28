# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""bom_test.py validate BOM DOWNLOAD: a release's bill of materials against the CycloneDX 1.6
JSON schema (packaging/notices/cyclonedx, its references resolved from the copies there, never
the network), naming DOWNLOAD by its hashes.
bom_test.py build KIND DOWNLOAD MAP...: the bill that bom.py makes of a built DOWNLOAD is valid;
its components are what the programs were linked from (the linkers' maps); it is made again to
the same bytes; and another download gets another serial number."""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

import jsonschema

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "support"))
sys.path.insert(0, os.path.join(here, "..", "..", "packaging", "notices"))
import notices  # noqa: E402
from checks import check, expect, finish  # noqa: E402

schemas = os.path.join(here, "..", "..", "packaging", "notices", "cyclonedx")
BOM_PY = os.path.join(here, "..", "..", "packaging", "notices", "bom.py")


def schema_errors(document):
    loaded = {name: json.load(open(os.path.join(schemas, name), encoding="utf-8"))
              for name in ("bom-1.6.schema.json", "spdx.schema.json", "jsf-0.82.schema.json")}
    main = loaded["bom-1.6.schema.json"]
    resolver = jsonschema.RefResolver(base_uri=main["$id"], referrer=main,
                                      store={s["$id"]: s for s in loaded.values()})
    validator = jsonschema.Draft7Validator(main, resolver=resolver)
    return [f"{'/'.join(map(str, e.path))}: {e.message}" for e in validator.iter_errors(document)]


def validate(path, download):
    document = json.load(open(path, encoding="utf-8"))
    name = os.path.basename(path)
    expect(f"{name}: valid CycloneDX 1.6", [], schema_errors(document))
    expect(f"{name}: CycloneDX 1.6", ["CycloneDX", "1.6"],
           [document.get("bomFormat"), document.get("specVersion")])
    subject = document.get("metadata", {}).get("component", {})
    data = open(download, "rb").read()
    digest = hashlib.sha256(data).hexdigest()
    expect(f"{name}: names its download", os.path.basename(download), subject.get("name"))
    check(f"{name}: by the download's SHA-256",
          {"alg": "SHA-256", "content": digest} in subject.get("hashes", []))
    # Every hash the bill gives, against its own algorithm: a digest under another's label
    # (a SHA-384 called SHA-512) is as wrong as a wrong digest.
    for given in subject.get("hashes", []):
        algorithm = given.get("alg", "").replace("-", "").lower()
        expect(f"{name}: its {given.get('alg')} is the download's",
               hashlib.new(algorithm, data).hexdigest() if algorithm in hashlib.algorithms_available
               else "(an algorithm hashlib does not know)", given.get("content"))
    check(f"{name}: no time of making", "timestamp" not in document.get("metadata", {}))
    check(f"{name}: a serial number", str(document.get("serialNumber", "")).startswith("urn:uuid:"))
    return document


def make(kind, download, maps, out):
    subprocess.run(["/usr/bin/python3", BOM_PY, kind, "1.00", download, out, *maps], check=True)
    return open(out, "rb").read()


if sys.argv[1] == "validate":
    for bom_path, download in zip(sys.argv[2::2], sys.argv[3::2]):
        validate(bom_path, download)
else:
    kind, download, maps = sys.argv[2], sys.argv[3], sys.argv[4:]
    work = tempfile.mkdtemp(prefix="tavrel-bom-")
    try:
        first = make(kind, download, maps, f"{work}/one.json")
        document = validate(f"{work}/one.json", download)
        linked = {c["name"]: c for c in notices.found_components(kind, maps)}
        # What the programs carry, apart from what the package depends on (scope required).
        listed = {c["name"]: c for c in document["components"]
                  if c.get("type") == "library" and c.get("scope") != "required"}
        if kind == "deb":
            field = subprocess.run(["dpkg-deb", "-f", download, "Depends"], check=True,
                                   capture_output=True, text=True).stdout
            wanted = sorted(clause.strip().split("|")[0].split()[0].split(":")[0]
                            for clause in field.split(",") if clause.strip())
            expect("the package's dependencies, each clause's first name", wanted,
                   sorted(c["name"] for c in document["components"] if c.get("scope") == "required"))
        expect("the components are what the programs were linked from", sorted(linked),
               sorted(listed))
        # Architectures dpkg knows of: a purl's arch must be one (or all), never two run together.
        known = set(subprocess.run(["dpkg-architecture", "-L"], check=True, capture_output=True,
                                   text=True).stdout.split()) | {"all"}
        for name, c in linked.items():
            entry = listed.get(name, {})
            ref = entry.get("purl", "")
            arch = ref.partition("?arch=")[2]
            check(f"{name}: its package URL names an architecture dpkg knows", arch in known, ref)
            # Asked of dpkg by NAME:ARCH (a bare name for Architecture: all), dpkg's answer is the
            # one installed instance's, whatever other architectures are installed beside it.
            instance = c["package"] if arch == "all" else f"{c['package']}:{arch}"
            version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", instance],
                                     capture_output=True, text=True).stdout
            expect(f"{name}: its package's version, as dpkg has {instance}", version,
                   entry.get("version"))
            expect(f"{name}: its licence", [{"expression": notices.spdx(c)}], entry.get("licenses"))
            check(f"{name}: its package URL", ref.startswith(
                f"pkg:deb/debian/{c['package'].replace('+', '%2B')}@"), ref)
        check("Tavrel's own code, under its licence", any(
            c.get("name") == "Tavrel" and c.get("licenses") == [{"license": {"id": "MIT"}}]
            for c in document["components"]))
        expect("made again, the same bytes", first, make(kind, download, maps, f"{work}/two.json"))
        other = f"{work}/{os.path.basename(download)}"
        shutil.copy(download, other)
        with open(other, "ab") as grown:
            grown.write(b"\0")
        make(kind, other, maps, f"{work}/other.json")
        check("another download, another serial number", document["serialNumber"] !=
              json.load(open(f"{work}/other.json", encoding="utf-8"))["serialNumber"])
    finally:
        shutil.rmtree(work, ignore_errors=True)
finish()
