#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# authenticode_test.sh SCRATCH: scripts/authenticode.sh attach puts a published signature only on
# the bytes it was made for. Two tiny Windows programs, one signed with a throwaway certificate:
# its signature goes back onto its own program, is refused on the other, and is refused where
# osslsigncode's report lacks either digest line (as a report cut short would).
# Skipped (77) without mingw-w64.
set -uo pipefail
scratch=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
authenticode="$here/../../scripts/authenticode.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
command -v x86_64-w64-mingw32-gcc >/dev/null || { echo "no mingw-w64: skipped"; exit 77; }
rm -rf "$scratch" && mkdir -p "$scratch/signatures" "$scratch/bin"
cd "$scratch" || exit 1

for status in 0 1; do
    printf 'int main(void) { return %s; }\n' "$status" >"p$status.c"
    x86_64-w64-mingw32-gcc -o "p$status.exe" "p$status.c" || exit 1
done
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 1 -subj "/CN=Tavrel test" \
    -addext extendedKeyUsage=codeSigning 2>/dev/null
cp p0.exe signed.exe
TAVREL_SIGNATURES="$scratch/signatures" TAVREL_SIGN=sign TAVREL_SIGN_CERT=cert.pem TAVREL_SIGN_KEY=key.pem \
    bash "$authenticode" p.exe signed.exe
check "a signature is made and published" test -s signatures/p.exe.p7s

attach() { # attach FILE: authenticode.sh attach on a copy of FILE; its status
    cp "$1" target.exe
    TAVREL_SIGNATURES="$scratch/signatures" TAVREL_SIGN=attach bash "$authenticode" p.exe target.exe \
        >attach.log 2>&1
}
attach p0.exe
check "the signature goes back onto the bytes it was made for" test $? -eq 0
check "giving the signed file itself" cmp target.exe signed.exe
attach p1.exe
check "and is refused on other bytes" test $? -ne 0
check "saying so" grep -q "was not made for p.exe" attach.log
check "leaving the file unsigned" cmp target.exe p1.exe

# osslsigncode whose report leaves out one digest line.
for dropped in Current Calculated; do
    printf '#!/bin/sh\nif [ "$1" = verify ]; then /usr/bin/osslsigncode "$@" | grep -v "^%s message digest"; else exec /usr/bin/osslsigncode "$@"; fi\n' \
        "$dropped" >bin/osslsigncode
    chmod +x bin/osslsigncode
    PATH="$scratch/bin:$PATH" attach p0.exe
    check "a report without the $dropped digest is refused" test $? -ne 0
done

finish
