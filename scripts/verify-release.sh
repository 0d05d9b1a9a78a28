#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# verify-release.sh --key FINGERPRINT [--key-file FILE] RELEASE_FOLDER
# verify-release.sh --unsigned RELEASE_FOLDER
# Checks a downloaded release against its source, trusting nothing in it until it has been checked:
#  1. SHA256SUMS.asc must be a good OpenPGP signature of SHA256SUMS by the key FINGERPRINT (the
#     project's, as its documents publish it), taken from FILE or else from the user's keyring.
#     No other key counts, whatever else that keyring holds. A release without SHA256SUMS.asc is
#     refused unless --unsigned says it is expected.
#  2. Every file SHA256SUMS lists must have its checksum; an apt repository's Release must be
#     signed by that key too, in InRelease and Release.gpg.
#  3. Only then is the source tarball SHA256SUMS names unpacked; the versions of the toolchain
#     packages that differ here from the release's record are named; and the release made again from it,
#     with the published Authenticode signatures put on the rebuilt Windows files; every file must
#     be the same to the byte, the apt repository's but its signatures too.
# Step 3 runs the release's own scripts, which install packages: run it in a throwaway container or
# chroot. Stops at the first failure of 1 or 2, naming the file; exit status 0 only when all hold.
set -uo pipefail
usage() {
    echo "usage: scripts/verify-release.sh --key FINGERPRINT [--key-file FILE] RELEASE_FOLDER" >&2
    echo "       scripts/verify-release.sh --unsigned RELEASE_FOLDER" >&2
    exit 2
}
key="" key_file="" unsigned=false
while [[ $# -gt 1 ]]; do
    case $1 in
    --key) key=${2^^} && shift 2 ;;
    --key-file) key_file=$2 && shift 2 ;;
    --unsigned) unsigned=true && shift ;;
    *) usage ;;
    esac
done
[[ $# -eq 1 && -f $1/SHA256SUMS ]] || usage
[[ -z $key || $key =~ ^[0-9A-F]{40}$ ]] || { echo "--key: a full 40-digit fingerprint, please" >&2; exit 2; }
release=$(cd "$1" && pwd)
refuse() { echo "REFUSED: $*" >&2; exit 1; }
status=0
fail() { echo "FAILED: $*"; status=1; }
work=$(mktemp -d)
# An import into a keyring of its own starts a gpg-agent there, ended before its home goes.
trap '[[ ! -d $work/gnupg ]] || gpgconf --homedir "$work/gnupg" --kill all 2>/dev/null; rm -rf "$work"' EXIT

# signed_by_key SIGNATURE [FILE]: SIGNATURE (of FILE, or a signed text) is good and by $key alone.
# gpgv trusts exactly the keyring it is given; VALIDSIG names the primary key that signed.
signed_by_key() {
    gpgv --status-fd 3 --keyring "$work/key.gpg" "$@" 3>"$work/status" 2>"$work/gpg.log" &&
        [[ $(awk '$2 == "VALIDSIG" { print $NF }' "$work/status") == "$key" ]] &&
        grep -q '^\[GNUPG:\] GOODSIG ' "$work/status" && return 0
    sed 's/^/  /' "$work/gpg.log" >&2
    return 1
}

# --- 1. The signature, by the given key alone.
if [[ -f $release/SHA256SUMS.asc ]]; then
    [[ -n $key ]] || refuse "SHA256SUMS.asc: no key to check it by; give the project's fingerprint with --key"
    mkdir -m 700 "$work/gnupg"
    if [[ -n $key_file ]]; then
        gpg --batch --quiet --homedir "$work/gnupg" --import "$key_file" 2>/dev/null ||
            refuse "$key_file: not an OpenPGP key"
        gpg --batch --homedir "$work/gnupg" --export "$key" >"$work/key.gpg" 2>/dev/null
    else
        gpg --batch --export "$key" >"$work/key.gpg" 2>/dev/null
    fi
    [[ -s $work/key.gpg ]] || refuse "SHA256SUMS.asc: the key $key is not ${key_file:-in your keyring}"
    # gpgv trusts exactly the keyring it is given; VALIDSIG names the primary key that signed.
    signed_by_key "$release/SHA256SUMS.asc" "$release/SHA256SUMS" ||
        refuse "SHA256SUMS.asc is not a good signature of SHA256SUMS by $key"
    echo "SHA256SUMS.asc: a good signature by $key"
elif $unsigned; then
    echo "SHA256SUMS.asc: none, as --unsigned expects"
else
    refuse "SHA256SUMS.asc: missing; a release without it is checked only with --unsigned"
fi

# --- 2. The checksums. Each line a checksum and a plain relative name: nothing can point outside
# the folder.
line_rule='^[0-9a-f]{64}  [A-Za-z0-9_+-][A-Za-z0-9._+-]*(/[A-Za-z0-9_+-][A-Za-z0-9._+-]*)*$'
bad=$(grep -cvE "$line_rule" "$release/SHA256SUMS")
((bad == 0)) || refuse "SHA256SUMS: $bad line(s) not of the form 'CHECKSUM  NAME'"
while read -r sum file; do
    [[ -f $release/$file ]] || refuse "$file: listed in SHA256SUMS but missing"
    [[ $(sha256sum <"$release/$file") == "$sum  -" ]] || refuse "$file: does not match SHA256SUMS"
    echo "checksum: $file"
done <"$release/SHA256SUMS"

# The apt repository's Release (checked above) signed by the same key, both ways apt reads it.
apt=()
if [[ -e $release/apt ]]; then
    [[ -s $work/key.gpg ]] || refuse "apt/: a repository in a release with no signature to trust it by"
    # The suite's folder, as the checksums name its Release: one.
    mapfile -t suites < <(awk '$2 ~ /^apt\/dists\/[^\/]+\/Release$/ { print $2 }' "$release/SHA256SUMS")
    ((${#suites[@]} == 1)) || refuse "apt/: SHA256SUMS names ${#suites[@]} suites' Release, not one"
    suite=$(dirname "${suites[0]}")
    dists=$release/$suite
    signed_by_key "$dists/Release.gpg" "$dists/Release" ||
        refuse "$suite/Release.gpg is not a good signature of Release by $key"
    gpgv --keyring "$work/key.gpg" --output "$work/InRelease.text" "$dists/InRelease" 2>/dev/null &&
        signed_by_key "$dists/InRelease" && cmp -s "$work/InRelease.text" "$dists/Release" ||
        refuse "$suite/InRelease is not Release signed by $key"
    echo "apt repository: Release.gpg and InRelease good signatures by $key"
    apt=(TAVREL_APT_REBUILD=1)
fi

# --- 3. The rebuild, from the one tarball SHA256SUMS names.
mapfile -t tarballs < <(awk '$2 ~ /^tavrel-[^\/]*\.tar\.gz$/ { print $2 }' "$release/SHA256SUMS")
((${#tarballs[@]} == 1)) || refuse "SHA256SUMS: names ${#tarballs[@]} source tarballs, not one"
tarball=${tarballs[0]}
tar -xzf "$release/$tarball" -C "$work"
# Which of the packages that made the release differ here, said before a byte is compared: a
# rebuild with another compiler or library cannot match.
record=$(awk '$2 ~ /^tavrel-[^\/]*-toolchain\.txt$/ { print $2 }' "$release/SHA256SUMS")
if [[ -n $record ]]; then
    bash "$work/${tarball%.tar.gz}/scripts/toolchain.sh" compare "$release/$record" || true
else
    echo "the release records no toolchain: the rebuild's may differ from the one that made it"
fi
signatures=()
[[ -d $release/signatures ]] && signatures=(TAVREL_SIGNATURES="$release/signatures")
echo "Rebuilding from $tarball${signatures:+ with the published signatures}"
if ! env -u TAVREL_GPG_KEY -u TAVREL_SIGN_PKCS12 -u TAVREL_SIGN_CERT "${signatures[@]}" "${apt[@]}" \
    bash "$work/${tarball%.tar.gz}/scripts/release.sh" --source "$release/$tarball" "$work/out" \
    >"$work/rebuild.log" 2>&1; then
    tail -20 "$work/rebuild.log"
    fail "the release could not be made again from $tarball"
    exit 1
fi
while read -r _ file; do
    if cmp -s "$release/$file" "$work/out/$file"; then
        echo "same: $file"
    else
        fail "$file differs from its rebuild"
    fi
done <"$release/SHA256SUMS"
cmp -s "$release/SHA256SUMS" "$work/out/SHA256SUMS" || fail "SHA256SUMS differs from its rebuild's"
((status == 0)) && echo "The release is what its source makes."
exit "$status"
