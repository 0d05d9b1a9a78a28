#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# slowest-tests.sh [COUNT] TREE...: the COUNT (15) slowest tests of the last ctest runs in the build
# folders TREE..., from ctest's own record of each (Testing/Temporary/CTestCostData.txt), slowest
# first. A summary after the tests have run: it ends 0 whatever it finds or lacks, so that the
# run's status stays the tests' own. The list is cut by awk, which reads all that sort writes: a
# reader that stops early (head) kills sort with SIGPIPE once the records outgrow a pipe's
# buffer, and pipefail passes that on as 141.
set -uo pipefail
# The seconds are read and written with a decimal point, and sorted as such, in every locale: awk
# and sort would take a German user's comma.
export LC_ALL=C
count=15
[[ ${1:-} =~ ^[0-9]+$ ]] && { count=$1; shift; }
for tree in "$@"; do
    awk -v tree="$tree" 'NF == 3 && $1 != "---" { printf "%9.1f  %-14s %s\n", $3, tree, $1 }' \
        "$tree/Testing/Temporary/CTestCostData.txt" 2>/dev/null || true  # a tree with no record yet
done | sort -rn | awk -v count="$count" 'NR <= count'
