#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# bom_deb_test.sh BUILD SCRATCH MAP...: the bill of materials a release makes for this build's
# Debian package, from the package CPack makes here and the programs' link maps MAP: valid, its
# components what the programs were linked from, each version and architecture dpkg's own, made
# again to the same bytes (bom_test.py).
set -uo pipefail
build=$1 scratch=$2
shift 2
rm -rf "$scratch" && mkdir -p "$scratch"
cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; echo "0 passed, 1 failed"; exit 1; }
deb=$(echo "$scratch"/tavrel_*.deb)
exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/bom_test.py" build deb "$deb" "$@"
