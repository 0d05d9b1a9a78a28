#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# verify_release_refusals_test.sh SCRATCH: scripts/verify-release.sh on small made-up releases
# whose tarballs' release.sh only leaves a mark. Each release that fails its signature or its
# checksums is refused, naming the file, with nothing unpacked (tar is watched) and nothing run;
# only the tarball SHA256SUMS names is ever unpacked; a signed one is checked by the given key only.
set -uo pipefail
scratch=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
verify="$here/../../scripts/verify-release.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=tests/support/throwaway-keys.sh
source "$here/../support/throwaway-keys.sh"
rm -rf "$scratch" && mkdir -p "$scratch"
cd "$scratch" || exit 1

# tar, watched: every call is logged before the real one runs.
mkdir bin
printf '#!/bin/sh\necho "$*" >>"%s/tar.log"\nexec /bin/tar "$@"\n' "$scratch" >bin/tar
chmod +x bin/tar
export PATH="$scratch/bin:$PATH"

# A tarball whose release.sh marks that it ran and "rebuilds" by copying the release it checks.
make_tarball() { # make_tarball NAME MARK
    mkdir -p "src/$1/scripts"
    # shellcheck disable=SC2016  # expanded by the made-up release.sh
    printf '#!/bin/sh\ntouch "%s/ran-%s"\nmkdir -p "$3" && cp -r "$(dirname "$2")"/. "$3"/\n' \
        "$scratch" "$2" >"src/$1/scripts/release.sh"
    tar -czf "$1.tar.gz" -C src "$1"
}
make_tarball tavrel-1.00 listed
make_tarball tavrel-0.99 unlisted

trap end_throwaway_keys EXIT
throwaway_keys "$scratch/gnupg" project other
project=$(fingerprint project) other=$(fingerprint other)
gpg --batch --armor --export "$project" >project.asc

# good/: a release signed by the project's key, with its tarball and one more file.
mkdir good
cp tavrel-1.00.tar.gz good/
echo "a package" >good/tavrel_1.00_amd64.deb
(cd good && sha256sum tavrel-1.00.tar.gz tavrel_1.00_amd64.deb >SHA256SUMS)
sign() { gpg --batch --yes --armor --detach-sign --local-user "$1" --output "$3" "$2"; }
sign "$project" good/SHA256SUMS good/SHA256SUMS.asc
variant() { rm -rf "$1" && cp -r good "$1"; }

run() { # run NAME ARGS...: verify-release.sh with ARGS on NAME/, its output in NAME.log
    local name=$1
    shift
    rm -f tar.log ran-*
    "$verify" "$@" "$scratch/$name" >"$name.log" 2>&1
}
refused() { # refused WHAT NAME MESSAGE ARGS...: refused, naming the file, nothing unpacked or run
    local what=$1 name=$2 message=$3 status
    shift 3
    run "$name" "$@"
    status=$?
    check "$what: refused" test "$status" -ne 0
    check "$what: saying \"$message\"" grep -qF "$message" "$name.log"
    check "$what: nothing unpacked" test ! -e tar.log
    check "$what: nothing run" test -z "$(ls ran-* 2>/dev/null)"
    [[ $failures -eq 0 ]] || sed 's/^/    /' "$name.log"
}

# --- Accepted: the project's key, from the keyring or from a file; the listed tarball alone.
cp tavrel-0.99.tar.gz good/  # beside the listed one, and first by name
run good --key "$project"
check "a good release passes" test $? -eq 0
check "its listed tarball was run" test -e ran-listed
check "the unlisted one was never run" test ! -e ran-unlisted
check "nor unpacked" test "$(grep -c 'tavrel-0.99' tar.log)" -eq 0
run good --key "${project,,}" --key-file "$scratch/project.asc"
check "the key may come from a file (its fingerprint in any case)" test $? -eq 0

# --- Refused.
variant tampered && sed -i '1y/0123456789abcdef/123456789abcdef0/' tampered/SHA256SUMS  # every digit of line 1 changed, always
refused "a tampered SHA256SUMS" tampered "SHA256SUMS.asc is not a good signature" --key "$project"
variant badasc && echo "not a signature" >badasc/SHA256SUMS.asc
refused "a .asc that is no signature" badasc "SHA256SUMS.asc is not a good signature" --key "$project"
variant foreign && sign "$other" foreign/SHA256SUMS foreign/SHA256SUMS.asc
refused "a good signature by another key in the keyring" foreign \
    "SHA256SUMS.asc is not a good signature of SHA256SUMS by $project" --key "$project"
variant otherbytes && echo "other bytes" >otherbytes/other && sign "$project" otherbytes/other otherbytes/SHA256SUMS.asc
refused "a signature made for other bytes" otherbytes "SHA256SUMS.asc is not a good signature" --key "$project"
refused "no key given for a signed release" good "SHA256SUMS.asc: no key"
variant mismatch && echo "another package" >mismatch/tavrel_1.00_amd64.deb
refused "a file that does not match its checksum" mismatch \
    "tavrel_1.00_amd64.deb: does not match SHA256SUMS" --key "$project"
variant missing && rm missing/tavrel_1.00_amd64.deb
refused "a listed file that is missing" missing "tavrel_1.00_amd64.deb: listed in SHA256SUMS but missing" \
    --key "$project"
variant unsigned && rm unsigned/SHA256SUMS.asc
refused "an unsigned release without --unsigned" unsigned "SHA256SUMS.asc: missing"
run unsigned --unsigned
check "an unsigned release with --unsigned passes" test $? -eq 0
variant escape && echo "$(sha256sum <good/SHA256SUMS | cut -c1-64)  ../good/SHA256SUMS" >>escape/SHA256SUMS &&
    sign "$project" escape/SHA256SUMS escape/SHA256SUMS.asc
refused "a listed name outside the folder" escape "SHA256SUMS: 1 line(s) not of the form" --key "$project"
variant two && (cd two && sha256sum tavrel-1.00.tar.gz tavrel-0.99.tar.gz >SHA256SUMS) && sign "$project" two/SHA256SUMS two/SHA256SUMS.asc
refused "two tarballs listed" two "names 2 source tarballs" --key "$project"

# An apt repository: its Release listed (a name three folders deep), and signed by the project's
# key both ways apt reads it.
dists=apt/dists/bookworm
apt_variant() { # apt_variant NAME INRELEASE-KEY RELEASE.GPG-KEY
    variant "$1" && mkdir -p "$1/$dists" && printf 'Origin: Tavrel\nSuite: bookworm\n' >"$1/$dists/Release"
    (cd "$1" && sha256sum tavrel-1.00.tar.gz tavrel_1.00_amd64.deb "$dists/Release" >SHA256SUMS)
    sign "$project" "$1/SHA256SUMS" "$1/SHA256SUMS.asc"
    gpg --batch --yes --local-user "$2" --clearsign --output "$1/$dists/InRelease" "$1/$dists/Release"
    sign "$3" "$1/$dists/Release" "$1/$dists/Release.gpg"
}
apt_variant aptgood "$project" "$project"
run aptgood --key "$project"
check "a release with a repository signed by the key passes" test $? -eq 0
apt_variant aptinrelease "$other" "$project"
refused "an InRelease signed by another key" aptinrelease \
    "apt/dists/bookworm/InRelease is not Release signed by $project" --key "$project"
apt_variant aptreleasegpg "$project" "$other"
refused "a Release.gpg by another key" aptreleasegpg \
    "apt/dists/bookworm/Release.gpg is not a good signature of Release by $project" --key "$project"
apt_variant aptother "$project" "$project"
printf 'Origin: Tavrel\nSuite: bookworm\nOther: yes\n' | gpg --batch --yes --local-user "$project" --clearsign \
    --output aptother/$dists/InRelease
refused "an InRelease signed by the key but not of this Release" aptother \
    "apt/dists/bookworm/InRelease is not Release signed by $project" --key "$project"
apt_variant aptunsigned "$project" "$project"
rm aptunsigned/SHA256SUMS.asc
refused "a repository in an unsigned release" aptunsigned "apt/: a repository in a release with no signature" \
    --unsigned

# A keyring without the key.
GNUPGHOME="$scratch/empty" && mkdir -m 700 "$GNUPGHOME"
refused "a key not in the keyring" good "the key $project is not in your keyring" --key "$project"

finish
