#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# apt_repository_test.sh BUILD_DIR SCRATCH: the apt repository a signed release carries, as a user
# of a fresh minimal Debian (debootstrap's minbase: Debian 12 unless TAVREL_DEBIAN_SUITE names
# another, for the architecture of BUILD_DIR's package, TAVREL_DEB_ARCH) meets it, served from 127.0.0.1 by a plain
# static server: the source added by docs/getting-updates.md's two commands as written (the
# project's fingerprint and the server's address in place of the placeholders), then apt installs
# Tavrel from it; a repository of a raised version at the same address, made the same way, is
# what apt upgrade brings; one whose Packages was altered, and one signed by another key, apt
# update refuses, and nothing of them is installed. Throwaway keys. Needs root (else skipped, 77)
# and Debian's mirror.
set -uo pipefail
build=$1 scratch=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"
# shellcheck source=tests/support/debian-root.sh
source "$root/tests/support/debian-root.sh"
# shellcheck source=tests/support/throwaway-keys.sh
source "$root/tests/support/throwaway-keys.sh"
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
packages_or_skip debootstrap apt-utils gnupg
server=""
trap 'end_throwaway_keys; unmount_debian_root; [[ -z $server ]] || kill "$server" 2>/dev/null' EXIT
# The last run's files go; its system, mounts first, when the new one is made.
mkdir -p "$scratch" && find "$scratch" -mindepth 1 -maxdepth 1 ! -name system -exec rm -rf {} +

# The package as the release makes it, and the same package at a raised version: only its
# version differs.
cpack -G DEB -B "$scratch/deb" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1
v=${TAVREL_VERSION:?}
raised=$(LC_ALL=C awk -v v="$v" 'BEGIN { printf "%.2f", v + 0.01 }')
arch=${TAVREL_DEB_ARCH:?}
one="$scratch/deb/tavrel_${v}_$arch.deb"
check "the package is made" test -f "$one"
dpkg-deb -R "$one" "$scratch/raised" && sed -i "s/^Version: .*/Version: $raised/" "$scratch/raised/DEBIAN/control"
two="$scratch/tavrel_${raised}_$arch.deb"
dpkg-deb --root-owner-group -Zxz -b "$scratch/raised" "$two" >/dev/null

# Throwaway keys: the project's and another.
throwaway_keys "$scratch/gnupg" project other
project=$(fingerprint project) other=$(fingerprint other)
date=$(date -u +%s)
# publish KEY DEB: the repository of DEB, signed by KEY, served at the one address.
# Each publish's files are dated two seconds after the last one's: the server answers apt's
# If-Modified-Since by the second, and a repository published again within the second apt last
# fetched it in would be taken as unchanged ("Hit"). A publish that fails is said, not passed over.
published=$(date +%s)
publish() {
    check "the repository of $(basename "$2") is published with key ${1: -8}" \
        env TAVREL_GPG_KEY="$1" bash "$root/scripts/apt-repository.sh" "$date" "$scratch/site/apt" "$2" \
        >"$scratch/publish.log" 2>&1 || cat "$scratch/publish.log"
    published=$((published + 2))
    find "$scratch/site/apt" -exec touch -d "@$published" {} +
}
publish "$project" "$one"

mkdir -p "$scratch/site"
(cd "$scratch/site" && exec /usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 >"$scratch/server.out" 2>&1) &
server=$!
wait_until 20 grep -qs "port" "$scratch/server.out"
address="http://127.0.0.1:$(grep -o 'port [0-9]*' "$scratch/server.out" | cut -d' ' -f2)/apt/"

make_debian_root "$scratch/system" || finish
expect "the system is Debian's $arch" "$arch" "$(in_system 'dpkg --print-architecture')"
# The user's machine: gpg, with the project's key in root's keyring as for checking a download.
in_system "apt-get update -q && apt-get install -y -q gnupg" >"$scratch/setup.log" 2>&1
gpg --batch --armor --export "$project" >"$system/root/project.asc"
in_system "gpg --batch --import /root/project.asc" >>"$scratch/setup.log" 2>&1

# The two commands, as written in the page's Debian section.
commands=$(awk '/^## Debian and Ubuntu/ { section = 1 } /^## / && !/Debian/ { section = 0 }
    section && /^```sh$/ { block = 1; next } block && /^```$/ { block = 0 } block { print }' \
    "$root/docs/getting-updates.md")
expect "the page gives two commands" 2 "$(grep -c . <<<"$commands")"
commands=${commands//PROJECT_FINGERPRINT/$project}
commands=${commands//https:\/\/tavrel.invalid\/apt\//$address}
check "they run" in_system "set -e; $commands" >"$scratch/commands.log" 2>&1

check "apt update checks the signature and takes the repository" \
    in_system "apt-get update -q" >"$scratch/update-one.log" 2>&1
check "apt install tavrel installs it" in_system "apt-get install -y -q tavrel" >"$scratch/install.log" 2>&1
expect "and tavrel-eval answers" 12 "$(in_system "tavrel-eval 3 4" 2>&1)"

publish "$project" "$two"
check "a raised version at the same address: apt update takes it" \
    in_system "apt-get update -q" >"$scratch/update-two.log" 2>&1
check "apt upgrade brings it" in_system "apt-get upgrade -y -q" >"$scratch/upgrade.log" 2>&1
installed() { in_system "dpkg-query -W -f='\${Version}' tavrel"; }
expect "the raised version is installed" "$raised" "$(installed)"

# Refused: a repository of a third version whose Packages was altered after signing, and one
# signed by another key. apt update takes neither (it reports each and keeps what it had), and
# the installed version stays.
third=$(LC_ALL=C awk -v v="$raised" 'BEGIN { printf "%.2f", v + 0.01 }')
sed -i "s/^Version: .*/Version: $third/" "$scratch/raised/DEBIAN/control"
three="$scratch/tavrel_${third}_$arch.deb"
dpkg-deb --root-owner-group -Zxz -b "$scratch/raised" "$three" >/dev/null
refused() { # refused WHAT LOG WHY
    in_system "apt-get update -q" >"$scratch/$2" 2>&1
    check "$1: apt update says why" grep -qE "$3" "$scratch/$2" || cat "$scratch/$2"
    expect "$1: it is not taken" "$raised" \
        "$(in_system "apt-cache policy tavrel" | awk '/Candidate:/ { print $2 }')"
    in_system "apt-get upgrade -y -q" >>"$scratch/$2" 2>&1
    expect "$1: nothing of it is installed" "$raised" "$(installed)"
}
publish "$project" "$three"
packages=$(echo "$scratch"/site/apt/dists/*/main/binary-"$arch"/Packages)
sed -i "s/^Version: .*/Version: 9.99/" "$packages" && gzip -9nf -k "$packages" &&
    touch -d "@$published" "$packages" "$packages.gz"
refused "an altered Packages" update-altered.log "Hash Sum mismatch|unexpected size"
publish "$other" "$three"
# gpgv (Debian 12) names the key by its long id, sqv (Debian 13) by its fingerprint.
refused "signed by another key" update-foreign.log "NO_PUBKEY ${other: -16}|Missing key $other,"

((failures == 0)) || tail -n 15 "$scratch"/*.log
finish
