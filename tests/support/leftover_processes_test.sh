#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# leftover_processes_test.sh TREE: the suite's last test. No process may outlive the tests that
# started it: none may run whose arguments, working folder or root lie in the build folder TREE
# once every other test of it has ended (a daemon a test started and left, a gpg-agent in a
# keyring of the test's, a program inside a test's Debian system). A process on its way out (Wine's
# services, which its server ends a few seconds after the last program) is given a while to go.
set -uo pipefail
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
tree=$(realpath "$1")

parent() { awk '/^PPid:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
# This test's ancestors (ctest, ./test.sh and whatever started them) and this shell.
declare -A ours=()
for ((p = $$; p > 1; p = $(parent "$p") + 0)); do ours[$p]=1; done

# The processes in TREE that no ctest runs: what a test left behind once it ended has no ctest
# above it. Not counted so: this script's own pipes, a test that another ctest is running in
# another build folder (the web tests use this folder's tavrel-eval), any ctest itself, and what
# ctest's callers started beside it (`cd build && ctest | tail`: the tail's folder is TREE; a
# stray, its test gone, has been handed to init instead).
strays() {
    local d pid p args cwd root
    for d in /proc/[0-9]*; do
        pid=${d#/proc/}
        [[ -z ${ours[$pid]:-} ]] || continue
        args=$(tr '\0' ' ' 2>/dev/null <"$d/cmdline") && [[ -n $args ]] || continue  # kernel threads
        cwd=$(readlink "$d/cwd" 2>/dev/null)
        root=$(readlink "$d/root" 2>/dev/null)
        [[ -z ${ours[$(parent "$pid")]:-} ]] || continue
        [[ $args == *"$tree/"* || $args == *"$tree" || $cwd == "$tree" || $cwd == "$tree/"* ||
           $root == "$tree/"* ]] || continue
        for ((p = pid; p > 1; p = $(parent "$p") + 0)); do
            ((p != $$)) || continue 2
            [[ $(cat "/proc/$p/comm" 2>/dev/null) != ctest ]] || continue 2
        done
        echo "  $pid (in ${cwd:-?}): $args"
    done
}

# How long a process on its way out is given; the harness's own test asks for less.
if ! wait_until "${TAVREL_STRAYS_WAIT:-15}" test -z "$(strays)"; then
    left=$(strays)
    [[ -z $left ]] || printf 'still running after the tests that started them:\n%s\n' "$left"
fi
expect "no process of the tests outlives them" "" "$(strays)"
finish
