#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# authenticode.sh NAME FILE: gives the Windows file FILE, released as NAME (Tavrel.exe,
# tavrel-eval.exe, Uninstall.exe, tavrel-VERSION-setup.exe), its Authenticode signature, in place.
# The build runs it on each file as it is made: the programs after their link, the uninstaller
# before NSIS packs it, the installer once written. What it does is set by the environment:
#   TAVREL_SIGNATURES   the folder of the signatures, one NAME.p7s a file (PKCS#7, PEM)
#   TAVREL_SIGN=sign    signs with osslsigncode (SHA-256) and keeps the signature in that folder:
#       TAVREL_SIGN_PKCS12 a PKCS#12 file, or TAVREL_SIGN_CERT and TAVREL_SIGN_KEY PEM files;
#       TAVREL_SIGN_PASSWORD_FILE the file that holds the key's password, if it has one;
#       TAVREL_SIGN_TIMESTAMP a time-stamping server's URL, if any
#   TAVREL_SIGN=attach  puts the published signature from that folder onto the file, as it was
#       made for the same bytes: a rebuild then equals the signed release to the byte
# Nothing secret is printed or passed on a command line.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: authenticode.sh NAME FILE" >&2; exit 2; }
name=$1 file=$2
: "${TAVREL_SIGNATURES:?the signatures folder}"
signature="$TAVREL_SIGNATURES/$name.p7s"
signed="$file.signed"
trap 'rm -f "$signed"' EXIT

case ${TAVREL_SIGN:-} in
sign)
    key=()
    if [[ -n ${TAVREL_SIGN_PKCS12:-} ]]; then
        key=(-pkcs12 "$TAVREL_SIGN_PKCS12")
    else
        key=(-certs "${TAVREL_SIGN_CERT:?a certificate}" -key "${TAVREL_SIGN_KEY:?a key}")
    fi
    [[ -n ${TAVREL_SIGN_PASSWORD_FILE:-} ]] && key+=(-readpass "$TAVREL_SIGN_PASSWORD_FILE")
    [[ -n ${TAVREL_SIGN_TIMESTAMP:-} ]] && key+=(-ts "$TAVREL_SIGN_TIMESTAMP")
    osslsigncode sign "${key[@]}" -h sha256 -n Tavrel -in "$file" -out "$signed" >/dev/null
    mkdir -p "$TAVREL_SIGNATURES"
    rm -f "$signature"
    # PEM: osslsigncode 2.5 (Debian 12) writes the certificate table's own bytes as DER, 2.9 the
    # PKCS#7 alone; both write and read it alike as PEM.
    osslsigncode extract-signature -pem -in "$signed" -out "$signature" >/dev/null
    ;;
attach)
    [[ -f $signature ]] || { echo "authenticode.sh: no signature $signature" >&2; exit 1; }
    # osslsigncode also checks the signer's chain against this machine's CAs and reports failure
    # where it ends in no CA here (a self-signed or not yet trusted certificate), though it has
    # attached it. What matters here is that the signature is for these very bytes: the digest it
    # signed must be the file's own. (Whether its signer is trusted is the user's check.)
    osslsigncode attach-signature -sigin "$signature" -in "$file" -out "$signed" >/dev/null 2>&1 || true
    [[ -s $signed ]] || { echo "authenticode.sh: could not attach $signature" >&2; exit 1; }
    # Both digests must be printed and agree: a report missing either proves nothing.
    report=$(osslsigncode verify -in "$signed" 2>/dev/null || true)
    current=$(sed -n 's/^Current message digest *: *\([0-9A-F]\{64\}\)\( .*\)\?$/\1/p' <<<"$report")
    calculated=$(sed -n 's/^Calculated message digest *: *\([0-9A-F]\{64\}\)\( .*\)\?$/\1/p' <<<"$report")
    if [[ $(wc -w <<<"$current") -ne 1 || $current != "$calculated" ]]; then
        echo "authenticode.sh: $signature was not made for $name as built here" >&2
        exit 1
    fi
    ;;
*)
    echo "authenticode.sh: TAVREL_SIGN must be sign or attach" >&2
    exit 2
    ;;
esac
mv "$signed" "$file"
trap - EXIT
