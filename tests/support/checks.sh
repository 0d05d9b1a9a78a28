# Sourced by the shell tests: count checks and report them in the line ctest and CI read.
#   check WHAT COMMAND...   runs COMMAND; a failure prints "FAIL: WHAT"
#   expect WHAT WANT GOT    a check that GOT is WANT, showing both when not
#   finish                  prints "N passed, M failed" and exits, non-zero on any failure
failures=0 checks=0
check() {
    local what=$1; shift
    checks=$((checks + 1))
    if ! "$@"; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}
same() { [[ "$1" == "$2" ]] || { printf '  expected: %q\n  actual:   %q\n' "$1" "$2"; false; }; }
expect() { check "$1" same "$2" "$3"; }
finish() {
    echo "$((checks - failures)) passed, $failures failed"
    [[ $failures -eq 0 ]]
    exit
}
