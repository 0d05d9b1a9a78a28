#!/usr/bin/env bash
# leftover_processes_test.sh TREE: the suite's last test. No process may outlive the tests that
# started it: none may run whose arguments, working folder or root lie in the build folder TREE
# once every other test of it has ended (a daemon a test started and left, a gpg-agent in a
# keyring of the test's, a program inside a test's Debian system). The ctest that runs this and
# what runs it are not counted. A process on its way out is given a few seconds to go.
set -uo pipefail
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
tree=$(realpath "$1")

parent() { awk '/^PPid:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
# This test's ancestors (ctest, ./test.sh and whatever started them) and this shell.
declare -A ours=()
for ((p = $$; p > 1; p = $(parent "$p") + 0)); do ours[$p]=1; done

# The processes in TREE that are not ours, nor started by us (the pipes of this very script).
strays() {
    local d pid p args cwd root
    for d in /proc/[0-9]*; do
        pid=${d#/proc/}
        [[ -z ${ours[$pid]:-} ]] || continue
        args=$(tr '\0' ' ' <"$d/cmdline" 2>/dev/null) && [[ -n $args ]] || continue  # kernel threads
        cwd=$(readlink "$d/cwd" 2>/dev/null)
        root=$(readlink "$d/root" 2>/dev/null)
        [[ $args == *"$tree/"* || $args == *"$tree" || $cwd == "$tree" || $cwd == "$tree/"* ||
           $root == "$tree/"* ]] || continue
        for ((p = $(parent "$pid") + 0; p > 1; p = $(parent "$p") + 0)); do
            ((p != $$)) || continue 2
        done
        echo "  $pid (in ${cwd:-?}): $args"
    done
}

if ! wait_until 15 test -z "$(strays)"; then
    left=$(strays)
    [[ -z $left ]] || printf 'still running after the tests that started them:\n%s\n' "$left"
fi
expect "no process of the tests outlives them" "" "$(strays)"
finish
