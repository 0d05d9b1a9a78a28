#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# contributing_test.sh SOURCE BUILD: every ctest command of CONTRIBUTING.md's blocks, as written
# there, selects tests in the Linux build folder BUILD (its ctest -N lists at least one): a label
# list that matches none would run nothing and end 0.
set -uo pipefail
source_dir=$1 build=$2
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$build" "$scratch/build"
mapfile -t commands < <(awk '/^```sh$/ { block = 1; next } /^```$/ { block = 0 }
    block && /ctest --test-dir build / { sub(/^.*&& /, ""); print }' "$source_dir/CONTRIBUTING.md")
check "CONTRIBUTING.md gives ctest commands for the Linux build" test "${#commands[@]}" -gt 0
for command in "${commands[@]}"; do
    listed=$(cd "$scratch" && eval "$command -N" 2>&1 | sed -n 's/^Total Tests: //p')
    check "'$command' selects tests (${listed:-none})" test "${listed:-0}" -gt 0
done
finish
