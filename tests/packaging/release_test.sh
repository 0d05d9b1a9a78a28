#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# release_test.sh SOURCE SCRATCH: makes the release twice, from two fresh clones of SOURCE's commit
# in folders of different names and depths, with a different time zone, umask and locale (and so
# at different times), the second with tools planted first on PATH that must never run, and
# requires every file to be the same to the byte. On a difference it
# names the file and, where diffoscope is installed, shows what differs. Skipped (77) where
# SOURCE is not a git checkout.
set -uo pipefail
source_dir=$1 scratch=$2
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null || { echo "not a git checkout: skipped"; exit 77; }

rm -rf "$scratch" && mkdir -p "$scratch"
first="$scratch/one/tavrel"
second="$scratch/a/much/deeper/folder/tavrel-second"
git clone -q "$source_dir" "$first" && git clone -q "$source_dir" "$second" || exit 1
# A locale that sorts and writes numbers otherwise than C, compiled into the scratch folder.
mkdir -p "$scratch/locale" && localedef -i de_DE -f UTF-8 "$scratch/locale/de_DE.UTF-8"

(umask 022 && TZ=UTC LC_ALL=C.UTF-8 "$first/scripts/release.sh" "$scratch/out-one") \
    >"$scratch/one.log" 2>&1 || cat "$scratch/one.log"
check "the first release is made" test -f "$scratch/out-one/SHA256SUMS"
# And with tools first on PATH that the build must never run: a wasm-opt under the name clang
# tries first (it runs one at the end of an optimised WebAssembly link), a python3 and a node
# (pyenv's shims, a vendor's build). Each leaves a mark where it is run, and fails.
mkdir -p "$scratch/planted"
for tool in wasm32-wasi-wasm-opt wasm-opt python3 node; do
    printf '#!/bin/sh\necho "$0 $*" >>"%s/planted-ran"\nexit 1\n' "$scratch" >"$scratch/planted/$tool"
    chmod +x "$scratch/planted/$tool"
done
(umask 077 && TZ=Pacific/Kiritimati LOCPATH="$scratch/locale" LC_ALL=de_DE.UTF-8 \
    PATH="$scratch/planted:$PATH" \
    "$second/scripts/release.sh" "$scratch/out-two") >"$scratch/two.log" 2>&1 || cat "$scratch/two.log"
check "the second release is made" test -f "$scratch/out-two/SHA256SUMS"
check "no tool planted on PATH ran" test ! -e "$scratch/planted-ran"
[[ -e $scratch/planted-ran ]] && cat "$scratch/planted-ran"

files=$(cd "$scratch/out-one" && find . -type f -printf '%P\n' | LC_ALL=C sort)
expect "the same files" "$files" "$(cd "$scratch/out-two" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
v=${TAVREL_VERSION:?}
# The packages named as the documents name them, not from the list the release builds from: an
# architecture dropped from that list must fail here.
debs=("tavrel_${v}_amd64.deb" "tavrel_${v}_arm64.deb")
expect "the downloads (a package for each architecture), the winget manifests and the checksums" \
    "$(printf '%s\n' SHA256SUMS "tavrel-$v-setup.exe" "tavrel-$v-web.zip" \
        "tavrel-$v-windows-portable.zip" "tavrel-$v.tar.gz" "${debs[@]}" "tavrel-$v-toolchain.txt" \
        "tavrel-$v-setup.exe.cdx.json" "tavrel-$v-web.zip.cdx.json" \
        "tavrel-$v-windows-portable.zip.cdx.json" "${debs[@]/%/.cdx.json}" \
        winget/Tavrel.Tavrel.installer.yaml winget/Tavrel.Tavrel.locale.en-US.yaml \
        winget/Tavrel.Tavrel.yaml | LC_ALL=C sort)" \
    "$files"
for deb in "${debs[@]}"; do
    arch=${deb##*_} && arch=${arch%.deb}
    expect "$deb is for $arch" "$arch" "$(dpkg-deb -f "$scratch/out-one/$deb" Architecture)"
    expect "and its programs too" "$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)" \
        "$(dpkg-deb --fsys-tarfile "$scratch/out-one/$deb" | tar -xO ./usr/bin/tavrel-eval |
           od -An -tx1 -j18 -N2 | awk '{ print ($1 $2 == "3e00") ? "x86_64" : ($1 $2 == "b700") ? "aarch64" : $1 $2 }')"
    check "its bill names Qt among what it depends on" grep -q '"name": "libqt6widgets6"' \
        "$scratch/out-one/$deb.cdx.json"
done
check "the checksums list every file" test "$(grep -c . "$scratch/out-one/SHA256SUMS")" -eq \
    "$(($(grep -c . <<<"$files") - 1))"
check "the checksums hold" sh -c "cd '$scratch/out-one' && sha256sum --quiet -c SHA256SUMS"
# The web zip: site/, the folder to serve, with the precompressed copies a server sends; and
# nginx's server block beside it, where no server hands it out.
web_members=$(python3 -c 'import sys, zipfile; print("\n".join(n.split("/", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist()))' \
    "$scratch/out-one/tavrel-${TAVREL_VERSION}-web.zip")
# The page's module and rules under their content's hash.
for member in site/index.html 'site/tavrel\.[0-9a-f]{10}\.wasm' 'site/tavrel\.[0-9a-f]{10}\.wasm\.gz' \
    'site/tavrel\.[0-9a-f]{10}\.js\.gz' site/sw.js site/THIRD-PARTY-NOTICES.txt site/LICENSE.txt site/LICENSE.txt.gz nginx.conf; do
    check "the web zip holds $member" grep -qxE "$member" <<<"$web_members"
done
expect "nothing in the zip but site/ and nginx.conf" "" "$(grep -vE '^(site/.+|nginx\.conf)$' <<<"$web_members")"
expect "no configuration file in the served folder" "" "$(grep -E '^site/.*\.conf' <<<"$web_members")"
# The portable zip: the programs with Tavrel's licence and the notices of what they carry.
portable_members=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(n.split("/", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist())))' \
    "$scratch/out-one/tavrel-${TAVREL_VERSION}-windows-portable.zip")
expect "the portable zip's files" "$(printf '%s\n' LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt \
    Tavrel.exe tavrel-eval.exe)" "$portable_members"
# Each download's bill of materials, valid and naming it by its hashes; the package's with what
# it depends on.
boms=()
for bom in "$scratch/out-one"/*.cdx.json; do boms+=("$bom" "${bom%.cdx.json}"); done
check "a bill of materials for each download" test "${#boms[@]}" -eq $((2 * (3 + ${#debs[@]})))
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/bom_test.py" validate "${boms[@]}" >"$scratch/bom.log" 2>&1
check "each valid CycloneDX 1.6, naming its download" grep -q " 0 failed" "$scratch/bom.log" ||
    cat "$scratch/bom.log"
check "the toolchain recorded is this machine's" bash "$first/scripts/toolchain.sh" compare \
    "$scratch/out-one/tavrel-${TAVREL_VERSION}-toolchain.txt"
# Every file dated by the commit's time, so that two releases of one day differ to a server that
# dates its files; the zip's times are in steps of two seconds.
expect "the web zip's files dated by the commit" \
    "$(python3 -c 'import sys, time; print(time.gmtime(int(sys.argv[1]) // 2 * 2)[:6])' "$(git -C "$first" log -1 --format=%ct)")" \
    "$(python3 -c 'import sys, zipfile; print(set(m.date_time for m in zipfile.ZipFile(sys.argv[1]).infolist()).pop())' \
        "$scratch/out-one/tavrel-${TAVREL_VERSION}-web.zip")"
for file in $files; do
    if ! check "$file is the same to the byte" cmp "$scratch/out-one/$file" "$scratch/out-two/$file" &&
        command -v diffoscope >/dev/null; then
        diffoscope --text - "$scratch/out-one/$file" "$scratch/out-two/$file" | head -n 200
    fi
done
finish
