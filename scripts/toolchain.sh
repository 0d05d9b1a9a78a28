#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# toolchain.sh record FILE    writes the versions of the Debian packages that make a release's
#                             downloads (TAVREL_TOOLCHAIN_PACKAGES), one "PACKAGE VERSION" a line
#                             in name order, "PACKAGE -" for one not installed; as Debian's
#                             .buildinfo records the build's, so that a rebuild knows the
#                             compilers and libraries to use
# toolchain.sh compare FILE   says which of them differ on this machine from FILE's; status 1
#                             when any does, 0 when all are the same
# A rebuild matches a release to the byte only with the same versions of these: a different
# compiler, Qt or mingw-w64 makes other bytes, whatever the source.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"

installed() {
    local package
    for package in $(printf '%s\n' "${TAVREL_TOOLCHAIN_PACKAGES[@]}" | LC_ALL=C sort -u); do
        printf '%s %s\n' "$package" \
            "$(dpkg-query -W -f='${db:Status-Status} ${Version}\n' "$package" 2>/dev/null |
                awk '$1 == "installed" && !found { print $2; found = 1 } END { if (!found) print "-" }')"
    done
}

case ${1:-}:${2:+set} in
record:set)
    installed >"$2"
    ;;
compare:set)
    differ=$(LC_ALL=C join -a 1 -a 2 -e '(none)' -o 0,1.2,2.2 "$2" <(installed) |
        awk '$2 != $3 { printf "  %s: %s in the release, %s here\n", $1, $2, $3 }')
    if [[ -n $differ ]]; then
        printf 'The toolchain differs from the release'"'"'s (the rebuild may then differ too):\n%s\n' "$differ"
        exit 1
    fi
    echo "The toolchain is the release's: every package at its version."
    ;;
*)
    echo "usage: scripts/toolchain.sh record|compare FILE" >&2
    exit 2
    ;;
esac
