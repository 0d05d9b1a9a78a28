#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# toolchain_test.sh SCRATCH: scripts/toolchain.sh records this machine's toolchain and finds it
# the same; a record doctored as another machine's makes it name each package that differs (a
# version, one the release had and this machine lacks), and end 1.
set -uo pipefail
scratch=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
toolchain="$here/../../scripts/toolchain.sh"
command -v dpkg-query >/dev/null || { echo "SKIP: missing: no dpkg-query: the record is Debian's (dpkg)"; exit 77; }
rm -rf "$scratch" && mkdir -p "$scratch"

bash "$toolchain" record "$scratch/record"
check "the record names cmake with its version" grep -qE '^cmake [0-9]' "$scratch/record"
check "and the packages in name order" cmp -s "$scratch/record" <(LC_ALL=C sort "$scratch/record")
expect "this machine's record is this machine's" 0 "$(bash "$toolchain" compare "$scratch/record" >/dev/null; echo $?)"

# As another machine would have recorded it: cmake at another version, and a package installed
# there that is missing here (wasi-libc's version put on a name no machine has installed).
sed -e 's/^cmake .*/cmake 3.18.4-2/' "$scratch/record" >"$scratch/doctored"
sed -i '1i aaa-not-a-package 1.0-1' "$scratch/doctored"
said=$(bash "$toolchain" compare "$scratch/doctored")
status=$?
expect "a doctored record ends 1" 1 "$status"
check "and names the other cmake" grep -q "cmake: 3.18.4-2 in the release, $(dpkg-query -W -f='${Version}' cmake) here" <<<"$said"
check "and the package missing here" grep -q "aaa-not-a-package: 1.0-1 in the release, (none) here" <<<"$said"
expect "and nothing else" 3 "$(grep -c . <<<"$said")"
finish
