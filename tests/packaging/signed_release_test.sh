#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# signed_release_test.sh SOURCE SCRATCH: the release made from its own unpacked tarball, without
# Git, equals the one made from the checkout; a release signed with throwaway keys (an OpenPGP key
# and a self-signed code-signing certificate, made here and deleted after) verifies with gpg and
# osslsigncode, and a changed byte fails; scripts/verify-release.sh, given the key, rebuilds the
# signed release from its tarball and published signatures to the byte, and names a file that was
# replaced and signed anew. (Its refusals are verify_release_refusals_test.sh's.)
# Skipped (77) where SOURCE is not a git checkout.
set -uo pipefail
source_dir=$1 scratch=$2
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=scripts/ensure-packages.sh
source "$here/../../scripts/ensure-packages.sh"  # the package's architectures
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null || { echo "not a git checkout: skipped"; exit 77; }
v=${TAVREL_VERSION:?}

rm -rf "$scratch" && mkdir -p "$scratch"
keys=$(mktemp -d)
# gpg leaves an agent running in the keyring's home: ended before the home goes.
trap 'gpgconf --homedir "$keys/gnupg" --kill all 2>/dev/null; rm -rf "$keys"' EXIT
chmod 700 "$keys"
git clone -q "$source_dir" "$scratch/clone" || exit 1
release() { # release OUT [ARGS...]: release.sh of the clone, its log shown on failure
    local out=$1
    shift
    "$scratch/clone/scripts/release.sh" "$@" "$out" >"$out.log" 2>&1 || cat "$out.log"
}

# --- From the unpacked tarball, without Git: the same files.
release "$scratch/from-git"
mkdir -p "$scratch/unpacked"
cp "$scratch/from-git/tavrel-$v.tar.gz" "$scratch/unpacked/"
tar -xzf "$scratch/unpacked/tavrel-$v.tar.gz" -C "$scratch/unpacked"
check "the tarball unpacks 0755 and 0644" test -z "$(find "$scratch/unpacked/tavrel-$v" \
    \( -type d ! -perm 0755 \) -o \( -type f ! -perm 0644 ! -perm 0755 \))"
check "and holds no Git folder" test ! -e "$scratch/unpacked/tavrel-$v/.git"
(cd "$scratch/unpacked/tavrel-$v" && scripts/release.sh "$scratch/from-tarball") \
    >"$scratch/from-tarball.log" 2>&1 || cat "$scratch/from-tarball.log"
for file in $(cd "$scratch/from-git" && find . -type f -printf '%P\n'); do
    check "$file from the tarball without Git is the same" \
        cmp "$scratch/from-git/$file" "$scratch/from-tarball/$file"
done

# --- Throwaway keys.
export GNUPGHOME="$keys/gnupg"
mkdir -m 700 "$GNUPGHOME"
gpg --batch --passphrase '' --quick-gen-key "Tavrel test <test@tavrel.invalid>" ed25519 sign 1d \
    2>/dev/null
fingerprint=$(gpg --batch --with-colons --list-keys test@tavrel.invalid | awk -F: '/^fpr/ { print $10; exit }')
check "an OpenPGP key is made" test -n "$fingerprint"
openssl req -x509 -newkey rsa:3072 -nodes -keyout "$keys/key.pem" -out "$keys/cert.pem" -days 1 \
    -subj "/CN=Tavrel test signing" -addext extendedKeyUsage=codeSigning 2>/dev/null
printf '%s\n' "$(openssl rand -hex 16)" >"$keys/password"
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -out "$keys/sign.p12" \
    -passout "file:$keys/password"
rm -f "$keys/key.pem"

# --- Signed.
TAVREL_GPG_KEY=$fingerprint TAVREL_SIGN_PKCS12="$keys/sign.p12" \
    TAVREL_SIGN_PASSWORD_FILE="$keys/password" release "$scratch/signed"
signed="$scratch/signed"
check "the checksums hold" sh -c "cd '$signed' && sha256sum --quiet -c SHA256SUMS"
check "SHA256SUMS.asc verifies with gpg" gpg --batch --verify "$signed/SHA256SUMS.asc" "$signed/SHA256SUMS"
# Its apt repository: Release signed both ways apt reads it, dated the release's date, naming the
# packages by their checksums; the unsigned release has none.
apt=$(echo "$signed"/apt/dists/*)
check "the repository's InRelease verifies" gpg --batch --verify "$apt/InRelease" 2>/dev/null
check "its Release.gpg verifies" gpg --batch --verify "$apt/Release.gpg" "$apt/Release" 2>/dev/null
expect "Release is dated the commit's time, as every file of the release" \
    "Date: $(LC_ALL=C date -u -d "@$(git -C "$scratch/clone" log -1 --format=%ct)" '+%a, %d %b %Y %H:%M:%S +0000')" \
    "$(grep '^Date:' "$apt/Release")"
expect "winget's ReleaseDate is the commit's day" \
    "ReleaseDate: \"$(date -u -d "@$(git -C "$scratch/clone" log -1 --format=%ct)" +%F)\"" \
    "$(grep '^ReleaseDate:' "$signed/winget/Tavrel.Tavrel.installer.yaml")"
expect "Release names each architecture" "Architectures: ${TAVREL_DEB_ARCHITECTURES[*]}" \
    "$(grep '^Architectures:' "$apt/Release")"
expect "and so does tavrel.sources" "Architectures: ${TAVREL_DEB_ARCHITECTURES[*]}" \
    "$(grep '^Architectures:' "$signed/apt/tavrel.sources")"
for arch in "${TAVREL_DEB_ARCHITECTURES[@]}"; do
    deb="tavrel_${v}_$arch.deb"
    expect "Packages for $arch names its package by its checksum" \
        "SHA256: $(sha256sum <"$signed/$deb" | cut -c1-64)" "$(grep '^SHA256:' "$apt/main/binary-$arch/Packages")"
    check "the $arch package in the pool is the release's" cmp "$signed/$deb" "$signed/apt/pool/main/t/tavrel/$deb"
done
check "the unsigned release has no repository" test ! -e "$scratch/from-git/apt"
check "the password is in no log" test -z "$(grep -rlF "$(cat "$keys/password")" "$scratch"/*.log)"
mkdir -p "$scratch/zip"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$signed/tavrel-$v-windows-portable.zip" "$scratch/zip"
for exe in "$signed/tavrel-$v-setup.exe" "$scratch/zip/tavrel-$v/Tavrel.exe" \
    "$scratch/zip/tavrel-$v/tavrel-eval.exe"; do
    check "$(basename "$exe") carries a signature that verifies" \
        osslsigncode verify -CAfile "$keys/cert.pem" -in "$exe" >/dev/null
done
expect "each Windows file's signature is published" \
    "$(printf '%s\n' Tavrel.exe.p7s Uninstall.exe.p7s "tavrel-$v-setup.exe.p7s" tavrel-eval.exe.p7s)" \
    "$(cd "$signed/signatures" && ls)"
check "the uninstaller's signature is by the same key" \
    sh -c "openssl pkcs7 -in '$signed/signatures/Uninstall.exe.p7s' -print_certs | grep -q 'Tavrel test signing'"
cp "$signed/tavrel-$v-setup.exe" "$scratch/tampered.exe"
printf '\xff' | dd of="$scratch/tampered.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
check "a changed byte fails osslsigncode" \
    sh -c "! osslsigncode verify -CAfile '$keys/cert.pem' -in '$scratch/tampered.exe' >/dev/null 2>&1"
sed '1s/^./x/' "$signed/SHA256SUMS" >"$scratch/SHA256SUMS"
check "a changed checksum fails gpg" \
    sh -c "! gpg --batch --verify '$signed/SHA256SUMS.asc' '$scratch/SHA256SUMS' 2>/dev/null"
for file in "tavrel-$v.tar.gz" "${TAVREL_DEB_ARCHITECTURES[@]/#/tavrel_${v}_}"; do
    [[ $file == *.tar.gz ]] || file+=.deb
    check "$file, which Authenticode does not touch, is the unsigned release's" \
        cmp "$signed/$file" "$scratch/from-git/$file"
done

# --- Rebuilt from its tarball with the published signatures: the same bytes.
"$scratch/clone/scripts/verify-release.sh" --key "$fingerprint" "$signed" >"$scratch/verify.log" 2>&1
verified=$?
check "verify-release.sh passes on the signed release" test $verified -eq 0
((verified == 0)) || cat "$scratch/verify.log"
check "having compared the installer" grep -qx "same: tavrel-$v-setup.exe" "$scratch/verify.log"
check "and the repository's Release" grep -qx "same: ${apt#"$signed/"}/Release" "$scratch/verify.log"
# One file replaced by the unsigned one, listed and signed anew: only the rebuild can tell.
cp -r "$signed" "$scratch/replaced"
cp "$scratch/from-git/tavrel-$v-setup.exe" "$scratch/replaced/"
(cd "$scratch/replaced" && sed -i "/ tavrel-$v-setup.exe\$/s/^[0-9a-f]*/$(sha256sum <"tavrel-$v-setup.exe" | cut -c1-64)/" SHA256SUMS)
gpg --batch --yes --armor --detach-sign --local-user "$fingerprint" --output "$scratch/replaced/SHA256SUMS.asc" \
    "$scratch/replaced/SHA256SUMS"
"$scratch/clone/scripts/verify-release.sh" --key "$fingerprint" "$scratch/replaced" >"$scratch/replaced.log" 2>&1
check "and fails on a release with one file replaced" test $? -ne 0
check "naming it" grep -q "tavrel-$v-setup.exe differs from its rebuild" "$scratch/replaced.log"

finish
