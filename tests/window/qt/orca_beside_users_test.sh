#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# orca_beside_users_test.sh TAVREL SCRATCH: the Orca test on a machine where the user's own Orca is
# already running and ends while the test runs (its user quit it, or another user of a shared
# machine did, under the same account): what the test hears must still pass it, and the user's
# Orca is not the test's to judge, which it says. The user's Orca is a stand-in process named
# orca that does nothing, ended once the test's own Orca has spoken.
set -uo pipefail
tavrel=$1 scratch=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/checks.sh
source "$here/../../support/checks.sh"
rm -rf "$scratch" && mkdir -p "$scratch/users"
cp /bin/sleep "$scratch/users/orca"  # named orca, as pgrep sees a running Orca
"$scratch/users/orca" 600 &
users=$!
trap 'kill "$users" 2>/dev/null' EXIT

bash "$here/orca_test.sh" "$tavrel" "$scratch/test" >"$scratch/test.out" 2>&1 &
test=$!
# The test's own Orca has started beside the user's, which then quits.
check "the test's Orca speaks beside the user's" \
    wait_until 120 grep -qsxF "Screen reader on." "$scratch/test/spoken.txt"
kill "$users"
wait "$test"
status=$?
((status == 77)) && { cat "$scratch/test.out"; exit 77; }  # no namespace for Orca here
expect "the Orca test passes though the user's Orca ended during it" 0 "$status"
check "and says it did not judge the user's Orca" grep -q "^SKIP: the user's own Orca" "$scratch/test.out"
((failures == 0)) || tail -30 "$scratch/test.out"
finish
