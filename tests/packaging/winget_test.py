#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""winget_test.py ROOT SETUP VERSION SCRATCH: the winget manifests the release makes for SETUP
validate against winget's own schemas (packaging/windows/winget/schemas), name the setup by its
SHA-256, and say of the install what the installer itself writes; a manifest broken in each way
that matters fails the same validation."""
import copy
import hashlib
import json
import pathlib
import re
import subprocess
import sys

import jsonschema
import yaml

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))
from checks import check, expect, finish  # noqa: E402

root, setup, version, scratch = sys.argv[1:]
root = pathlib.Path(root)
subprocess.run([sys.executable, root / "packaging/windows/winget/make_manifests.py", root, setup,
                version, "2026-12-14", scratch], check=True)
folder = pathlib.Path(scratch)
schemas = root / "packaging/windows/winget/schemas"
files = {"version": "Tavrel.Tavrel.yaml", "defaultLocale": "Tavrel.Tavrel.locale.en-US.yaml",
         "installer": "Tavrel.Tavrel.installer.yaml"}


def errors(kind, manifest):
    schema = json.loads((schemas / f"manifest.{kind}.1.10.0.json").read_text())
    validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
    return [f"{'/'.join(map(str, e.path))}: {e.message}" for e in validator.iter_errors(manifest)]


manifests = {}
for kind, name in files.items():
    manifests[kind] = yaml.safe_load((folder / name).read_text(encoding="utf-8"))
    expect(f"the {kind} manifest is valid", [], errors(kind, manifests[kind]))
    expect(f"the {kind} manifest is for {version}", version, manifests[kind]["PackageVersion"])

installer = manifests["installer"]
digest = hashlib.sha256(pathlib.Path(setup).read_bytes()).hexdigest().upper()
expect("each installer is the setup, by its SHA-256", [digest, digest],
       [i["InstallerSha256"] for i in installer["Installers"]])
expect("the user's and all users' installs by the setup's own switches",
       {"user": "/CurrentUser", "machine": "/AllUsers"},
       {i["Scope"]: i["InstallerSwitches"]["Custom"] for i in installer["Installers"]})
nsi = (root / "packaging/windows/installer.nsi").read_text(encoding="utf-8")
key = re.search(r'!define UNINSTALL_KEY "\$\{UNINSTALL_PARENT\}\\(\w+)"', nsi).group(1)
expect("the product code is the uninstall entry's key", [key, key],
       [installer["ProductCode"], installer["AppsAndFeaturesEntries"][0]["ProductCode"]])
check("the setup documents the switches the manifest uses",
      all(switch in nsi for switch in ("/S", "/AllUsers", "/CurrentUser")))
check("the download address is a placeholder no one can own",
      all(re.fullmatch(r"https://[a-z.]+\.invalid/.*", i["InstallerUrl"]) for i in installer["Installers"]))

# The validation catches what would make winget refuse the manifest or install the wrong thing.
broken = [
    ("installer", ("Installers", 0, "InstallerSha256"), "AF76", "a digest cut short"),
    ("installer", ("Installers", 1, "Scope"), "everyone", "a scope winget has not"),
    ("installer", ("InstallerType",), "exe-ish", "an installer type winget has not"),
    ("installer", ("Installers", 0, "InstallerUrl"), "ftp://tavrel.invalid/setup.exe", "not http(s)"),
    ("version", ("PackageIdentifier",), "Tavrel", "an identifier without its publisher part"),
    ("defaultLocale", ("ShortDescription",), "", "an empty description"),
]
for kind, path, value, why in broken:
    manifest = copy.deepcopy(manifests[kind])
    place = manifest
    for step in path[:-1]:
        place = place[step]
    place[path[-1]] = value
    check(f"invalid: {why}", errors(kind, manifest) != [])
finish()
