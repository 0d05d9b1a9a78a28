# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the shell tests: count checks and report them in the line ctest and CI read.
#   check WHAT COMMAND...   runs COMMAND; a failure prints "FAIL: WHAT"
#   expect WHAT WANT GOT    a check that GOT is WANT, showing both when not
#   skip WHAT WHY           a check not made here, said as "SKIP: WHAT (WHY)" and counted
#   finish                  prints "N passed, M failed" (", K skipped" after, where any was) and
#                           exits, non-zero on any failure
#   wait_until SECONDS COMMAND...      runs COMMAND until it succeeds, for at most SECONDS
#   expect_soon WHAT WANT COMMAND...   a check that COMMAND prints WANT within 20 s
failures=0 checks=0 skips=0
check() {
    local what=$1; shift
    checks=$((checks + 1))
    if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
same() { [[ "$1" == "$2" ]] || { printf '  expected: %q\n  actual:   %q\n' "$1" "$2"; false; }; }
expect() { check "$1" same "$2" "$3"; }
skip() { echo "SKIP: $1 ($2)"; skips=$((skips + 1)); }
finish() {
    echo "$((checks - failures)) passed, $failures failed$( ((skips == 0)) || echo ", $skips skipped")"
    [[ $failures -eq 0 ]]
    exit
}

# Tests wait for what they need, with a deadline, instead of sleeping a guessed time.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
expect_soon() {
    local what=$1 want=$2 got deadline=$((SECONDS + 20))
    shift 2
    while got=$("$@"); [[ $got != "$want" ]] && ((SECONDS < deadline)); do sleep 0.1; done
    expect "$what" "$want" "$got"
}
