#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# apt-repository.sh DATE OUT DEB...: an apt repository in OUT holding the packages DEB (one for each
# architecture), made by Debian's own apt-ftparchive, for Debian 12 (the packages are built
# against bookworm's Qt; Debian 13 takes them too):
#   pool/main/t/tavrel/PACKAGE.deb       each DEB
#   dists/bookworm/main/binary-ARCH/Packages, Packages.gz   for each DEB's architecture
#   dists/bookworm/Release               dated DATE (seconds since 1970), the release's date
#   dists/bookworm/InRelease, Release.gpg   when TAVREL_GPG_KEY names the key to sign Release by
#   tavrel.sources                       the deb822 source for /etc/apt/sources.list.d/
# Everything but the two signatures is the same bytes for the same DEBs and DATE. A repository
# replaces the last one at the same address: that is how apt finds a newer version.
set -euo pipefail
usage() { echo "usage: scripts/apt-repository.sh DATE OUT DEB..." >&2; exit 2; }
[[ $# -ge 3 && $1 =~ ^[0-9]+$ ]] || usage
date=$1 out=$2
shift 2
suite=bookworm
debs=() archs=()
for deb in "$@"; do
    [[ -f $deb ]] || usage
    debs+=("$(realpath "$deb")")
    archs+=("$(dpkg-deb -f "$deb" Architecture)")
done
mapfile -t archs < <(printf '%s\n' "${archs[@]}" | LC_ALL=C sort -u)
((${#archs[@]} == $#)) || { echo "apt-repository.sh: one package for each architecture" >&2; exit 2; }
package=$(dpkg-deb -f "${debs[0]}" Package)

rm -rf "$out" && mkdir -p "$out/pool/main/${package:0:1}/$package"
cp "${debs[@]}" "$out/pool/main/${package:0:1}/$package/"
cd "$out"
out=$PWD
for arch in "${archs[@]}"; do
    packages="dists/$suite/main/binary-$arch/Packages"
    mkdir -p "$(dirname "$packages")"
    LC_ALL=C apt-ftparchive --arch "$arch" packages pool >"$packages"
    gzip -9n <"$packages" >"$packages.gz"
done
LC_ALL=C apt-ftparchive \
    -o APT::FTPArchive::Release::Origin=Tavrel -o APT::FTPArchive::Release::Label=Tavrel \
    -o APT::FTPArchive::Release::Suite="$suite" -o APT::FTPArchive::Release::Codename="$suite" \
    -o APT::FTPArchive::Release::Architectures="${archs[*]}" -o APT::FTPArchive::Release::Components=main \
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
Architectures: ${archs[*]}
Signed-By: /usr/share/keyrings/tavrel.gpg
SOURCES
