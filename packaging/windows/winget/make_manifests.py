#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

"""make_manifests.py ROOT SETUP VERSION DATE OUT: the winget manifests (schema 1.10.0) for a
release's SETUP, written into OUT: the version, default locale and installer files, which go into
the winget-pkgs repository's manifests/t/Tavrel/Tavrel/VERSION/.

What the installer does is read from its own source (packaging/windows/installer.nsi under ROOT):
the uninstall entry's key (winget's ProductCode), display name and publisher. The summary is the
AppStream file's, the licence LICENSE's first line, the oldest Windows the program's own check's
(window/win32/dpi_functions.h). DATE is the release's, YYYY-MM-DD. The
download address is a placeholder under .invalid, which the publisher replaces with the real one
(docs/getting-updates.md). Everything is written in a fixed order: the same release makes the same
bytes."""
import hashlib
import json
import pathlib
import re
import sys

IDENTIFIER = "Tavrel.Tavrel"
SCHEMA = "1.10.0"
URL = "https://tavrel.invalid/releases/{version}/{setup}"


def nsi_facts(nsi):
    key = re.search(r'!define UNINSTALL_KEY "\$\{UNINSTALL_PARENT\}\\(\w+)"', nsi).group(1)
    value = lambda name: re.search(
        r'WriteRegStr SHCTX "\$\{UNINSTALL_KEY\}" "' + name + r'" "([^"$]+)"', nsi).group(1)
    return key, value("DisplayName"), value("Publisher")


def scalar(value):
    # A JSON string is a YAML double-quoted scalar: nothing in it can be read as another type.
    return json.dumps(value) if isinstance(value, str) else str(value)


def emit(lines, key, value, pad=""):
    if isinstance(value, dict):
        lines.append(f"{pad}{key}:")
        for k, v in value.items():
            emit(lines, k, v, pad + "  ")
    elif isinstance(value, list):
        lines.append(f"{pad}{key}:")
        for item in value:
            if not isinstance(item, dict):
                lines.append(f"{pad}- {scalar(item)}")
                continue
            # A mapping in a list: its first line after "- ", the rest lined up under it.
            inner = []
            for k, v in item.items():
                emit(inner, k, v)
            lines.extend(f"{pad}{'- ' if i == 0 else '  '}{line}" for i, line in enumerate(inner))
    else:
        lines.append(f"{pad}{key}: {scalar(value)}")


def yaml(kind, fields):
    lines = [f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{SCHEMA}.schema.json", ""]
    for key, value in fields.items():
        emit(lines, key, value)
    return "\n".join(lines) + "\n"


def main():
    root, setup, version, date, out = sys.argv[1:]
    root = pathlib.Path(root)
    setup = pathlib.Path(setup)
    product_code, display_name, publisher = nsi_facts(
        (root / "packaging/windows/installer.nsi").read_text(encoding="utf-8"))
    summary = re.search(r"<summary>([^<]+)</summary>",
                        (root / "packaging/desktop/app.metainfo.xml.in").read_text(encoding="utf-8")).group(1)
    licence = (root / "LICENSE").read_text(encoding="utf-8").splitlines()[0].strip()
    # The oldest Windows, as the program itself checks it.
    oldest_build = re.search(r"kOldestWindowsBuild = (\d+);", (
        root / "window/win32/dpi_functions.h").read_text(encoding="utf-8")).group(1)
    digest = hashlib.sha256(setup.read_bytes()).hexdigest().upper()
    url = URL.format(version=version, setup=setup.name)
    head = {"PackageIdentifier": IDENTIFIER, "PackageVersion": version}

    # Both kinds of install from the one setup, each chosen by the setup's own switch; /S is
    # silent (NSIS shows no progress then); run over an installed Tavrel it upgrades in place.
    installer = {**head,
                 "InstallerType": "nullsoft",
                 "InstallModes": ["interactive", "silent", "silentWithProgress"],
                 "InstallerSwitches": {"Silent": "/S", "SilentWithProgress": "/S"},
                 "UpgradeBehavior": "install",
                 "ProductCode": product_code,
                 "ReleaseDate": date,
                 "AppsAndFeaturesEntries": [{"DisplayName": display_name, "Publisher": publisher,
                                             "DisplayVersion": version, "ProductCode": product_code}],
                 "MinimumOSVersion": f"10.0.{oldest_build}.0",
                 "Installers": [
                     {"Architecture": "x64", "Scope": "user", "InstallerUrl": url,
                      "InstallerSha256": digest, "InstallerSwitches": {"Custom": "/CurrentUser"}},
                     {"Architecture": "x64", "Scope": "machine", "InstallerUrl": url,
                      "InstallerSha256": digest, "InstallerSwitches": {"Custom": "/AllUsers"},
                      "ElevationRequirement": "elevatesSelf"},
                 ],
                 "ManifestType": "installer", "ManifestVersion": SCHEMA}
    locale = {**head, "PackageLocale": "en-US", "Publisher": publisher, "PackageName": display_name,
              "License": licence, "ShortDescription": summary, "Moniker": "tavrel",
              "ManifestType": "defaultLocale", "ManifestVersion": SCHEMA}
    # The project's home page, where packaging/project-home.txt names one.
    home = [line.strip() for line in (root / "packaging/project-home.txt").read_text(
        encoding="utf-8").splitlines() if line.strip() and not line.startswith("#")]
    if home:
        locale = {**locale, "PackageUrl": home[0]}
    version_file = {**head, "DefaultLocale": "en-US", "ManifestType": "version",
                    "ManifestVersion": SCHEMA}

    folder = pathlib.Path(out)
    folder.mkdir(parents=True, exist_ok=True)
    for suffix, kind, fields in [("", "version", version_file),
                                 (".locale.en-US", "defaultLocale", locale),
                                 (".installer", "installer", installer)]:
        (folder / f"{IDENTIFIER}{suffix}.yaml").write_text(yaml(kind, fields), encoding="utf-8")


if __name__ == "__main__":
    main()
