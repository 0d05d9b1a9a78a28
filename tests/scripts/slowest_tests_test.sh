#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# slowest_tests_test.sh SCRIPT SCRATCH: the summary of the slowest tests ends 0 on cost records
# long enough that a reader which stops early breaks the pipe under it, lists the slowest first
# across build folders, and ends 0 where there is no record at all.
set -uo pipefail
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
script=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/one/Testing/Temporary" "$scratch/two/Testing/Temporary"
# ctest's record: "NAME RUNS SECONDS" a line, then "---" and the failed tests' names.
for tree in one two; do
    awk -v tree="$tree" 'BEGIN { for (i = 1; i <= 20000; i++) printf "%s_test_%d 1 %d.%d\n", tree, i, i % 997, i % 10;
                                 print "---"; print "a_failed_test" }' \
        >"$scratch/$tree/Testing/Temporary/CTestCostData.txt"
done
echo "slowest 9 3000.5" >>"$scratch/two/Testing/Temporary/CTestCostData.txt"

# The fixture is long enough to matter: the cut by head that the summary once made ends 141 on it.
cat "$scratch"/*/Testing/Temporary/CTestCostData.txt | sort -rn | head -15 >/dev/null
expect "the fixture breaks a pipe that head cuts short" 141 "$?"

listed=$(cd "$scratch" && bash -c 'set -euo pipefail; "$0" one two' "$script")
expect "ends 0 after listing records thousands of lines long" 0 "$?"
expect "fifteen lines by default" 15 "$(wc -l <<<"$listed")"
expect "the slowest first, with its build folder" "3000.5 two slowest" \
    "$(head -1 <<<"$listed" | awk '{ print $1, $2, $3 }')"
check "slowest first all the way down" sort -rnc <<<"$listed"
check "the failed tests' list after --- is no test" bash -c '! grep -q a_failed_test <<<"$0"' "$listed"
expect "a count given" 3 "$("$script" 3 "$scratch/one" | wc -l)"

nothing=$("$script" "$scratch/missing" 2>&1)
expect "no record at all: ends 0" 0 "$?"
expect "and says nothing" "" "$nothing"
finish
