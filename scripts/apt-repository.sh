#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# apt-repository.sh DEB DATE OUT: an apt repository in OUT holding the one package DEB, made by
# Debian's own apt-ftparchive, for Debian 12 (the package is built against bookworm's Qt):
#   pool/main/t/tavrel/PACKAGE.deb
#   dists/bookworm/main/binary-ARCH/Packages, Packages.gz
#   dists/bookworm/Release               dated DATE (seconds since 1970), the release's date
#   dists/bookworm/InRelease, Release.gpg   when TAVREL_GPG_KEY names the key to sign Release by
#   tavrel.sources                       the deb822 source for /etc/apt/sources.list.d/
# Everything but the two signatures is the same bytes for the same DEB and DATE. A repository
# replaces the last one at the same address: that is how apt finds a newer version.
set -euo pipefail
[[ $# -eq 3 && -f $1 && $2 =~ ^[0-9]+$ ]] || { echo "usage: scripts/apt-repository.sh DEB DATE OUT" >&2; exit 2; }
deb=$1 date=$2 out=$3
suite=bookworm
arch=$(dpkg-deb -f "$deb" Architecture)
package=$(dpkg-deb -f "$deb" Package)

rm -rf "$out" && mkdir -p "$out/pool/main/${package:0:1}/$package" "$out/dists/$suite/main/binary-$arch"
cp "$deb" "$out/pool/main/${package:0:1}/$package/"
cd "$out"
out=$PWD
packages="dists/$suite/main/binary-$arch/Packages"
LC_ALL=C apt-ftparchive packages pool >"$packages"
gzip -9n <"$packages" >"$packages.gz"
LC_ALL=C apt-ftparchive \
    -o APT::FTPArchive::Release::Origin=Tavrel -o APT::FTPArchive::Release::Label=Tavrel \
    -o APT::FTPArchive::Release::Suite="$suite" -o APT::FTPArchive::Release::Codename="$suite" \
    -o APT::FTPArchive::Release::Architectures="$arch" -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Description="Tavrel's releases" \
    -o APT::FTPArchive::Release::Date="$(LC_ALL=C date -u -d "@$date" '+%a, %d %b %Y %H:%M:%S +0000')" \
    release "dists/$suite" >"$out/Release.new"
mv "$out/Release.new" "dists/$suite/Release"
if [[ -n ${TAVREL_GPG_KEY:-} ]]; then
    gpg --batch --yes --local-user "$TAVREL_GPG_KEY" --clearsign \
        --output "dists/$suite/InRelease" "dists/$suite/Release"
    gpg --batch --yes --local-user "$TAVREL_GPG_KEY" --detach-sign --armor \
        --output "dists/$suite/Release.gpg" "dists/$suite/Release"
fi
# The address is the publisher's to fill in; the key is the project's, which users fetch from
# the project itself (docs/getting-updates.md), never from a download.
cat >tavrel.sources <<SOURCES
Types: deb
URIs: https://tavrel.invalid/apt/
Suites: $suite
Components: main
Architectures: $arch
Signed-By: /usr/share/keyrings/tavrel.gpg
SOURCES
