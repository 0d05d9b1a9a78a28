#!/usr/bin/env bash
# verify-release.sh RELEASE_FOLDER: checks a downloaded release against itself and against its
# source. The checksums must hold (and their OpenPGP signature, SHA256SUMS.asc, where there is one
# and gpg knows its key); then the release is made again from its own tarball, with the published
# Authenticode signatures put on the rebuilt Windows files in the order the release made them
# (the programs, then the uninstaller and the installer built around them), and every file must
# be the same to the byte. Says which file differs, if any; exit status 0 only when all hold.
set -uo pipefail
[[ $# -eq 1 && -f $1/SHA256SUMS ]] || { echo "usage: scripts/verify-release.sh RELEASE_FOLDER (with its SHA256SUMS)" >&2; exit 2; }
release=$(cd "$1" && pwd)
status=0
fail() { echo "FAILED: $*"; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ -f $release/SHA256SUMS.asc ]]; then
    if gpg --batch --verify "$release/SHA256SUMS.asc" "$release/SHA256SUMS" 2>"$work/gpg.log"; then
        echo "SHA256SUMS.asc: a good signature ($(grep -o 'using .*' "$work/gpg.log" | head -1))"
    else
        sed 's/^/  /' "$work/gpg.log"
        fail "SHA256SUMS.asc does not verify SHA256SUMS (or gpg does not know its key)"
    fi
else
    echo "SHA256SUMS.asc: none (an unsigned release)"
fi
(cd "$release" && sha256sum --quiet -c SHA256SUMS) || fail "a file does not match SHA256SUMS"

tarball=$(cd "$release" && ls tavrel-*.tar.gz 2>/dev/null | head -1)
[[ -n $tarball ]] || { fail "no source tarball in $release"; exit 1; }
tar -xzf "$release/$tarball" -C "$work"
signatures=()
[[ -d $release/signatures ]] && signatures=(TAVREL_SIGNATURES="$release/signatures")
echo "Rebuilding from $tarball${signatures:+ with the published signatures}"
if ! env -u TAVREL_GPG_KEY -u TAVREL_SIGN_PKCS12 -u TAVREL_SIGN_CERT "${signatures[@]}" \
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
