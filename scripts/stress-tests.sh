#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# stress-tests.sh [SCALE]: the tests that drive real windows, screen readers, browsers and Wine, run
# again and again while stress-ng keeps two CPU workers busy, as on a loaded CI machine. A test
# that fails here fails somewhere for someone: each must pass every time. Builds what is missing
# first (build, build-windows, build-web). SCALE (default 1) multiplies the number of passes:
#   x11, wayland, a11y (the desktop's and the page's), web   5 passes each
#   the widget test at 1.75   30 passes (where a focus fault once showed)
#   wine                      3 passes
# Prints each pass's result and time, then a table of passes, failures and seconds; exit status 0
# only with no failure. Never run beside ./test.sh: the two would share displays' CPUs and prefixes.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
# shellcheck source=scripts/ensure-packages.sh
source scripts/ensure-packages.sh
ensure_packages stress-ng "${TAVREL_BUILD_PACKAGES[@]}" "${TAVREL_TEST_PACKAGES[@]}" \
    "${TAVREL_WINDOWS_PACKAGES[@]}" "${TAVREL_WEB_PACKAGES[@]}" "${TAVREL_WEB_TEST_PACKAGES[@]}" || exit 1
scale=${1:-1}
[[ $scale =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/stress-tests.sh [SCALE]" >&2; exit 2; }
for tree in build build-windows build-web; do
    configure_tree "$tree" && cmake --build "$tree" >/dev/null || { echo "$tree does not build" >&2; exit 1; }
done

stress-ng --cpu 2 --timeout 0 --quiet &
stress=$!
trap 'kill $stress 2>/dev/null' EXIT
summary=()
failed=0
# repeat NAME PASSES TREE CTEST-ARGS...: runs those tests PASSES times in TREE.
repeat() {
    local name=$1 passes=$2 tree=$3 pass failures=0 start=$SECONDS took
    shift 3
    for ((pass = 1; pass <= passes; pass++)); do
        took=$SECONDS
        if ctest --test-dir "$tree" --output-on-failure "$@" >"$tree/stress-$name-$pass.log" 2>&1; then
            echo "$name pass $pass/$passes: passed in $((SECONDS - took)) s"
        else
            failures=$((failures + 1))
            echo "$name pass $pass/$passes: FAILED in $((SECONDS - took)) s; see $tree/stress-$name-$pass.log"
            grep -E '^ *[0-9]+/[0-9]+ Test.*(Failed|Timeout|Exception)|^FAIL' "$tree/stress-$name-$pass.log" | sed 's/^/  /'
        fi
    done
    summary+=("$(printf '%-22s %6d %8d %8d' "$name" "$passes" "$failures" $((SECONDS - start)))")
    failed=$((failed + failures))
}
repeat x11 $((5 * scale)) build -L '^x11$'
repeat wayland $((5 * scale)) build -L '^wayland$'
repeat a11y $((5 * scale)) build -L '^a11y$'
repeat web-a11y $((5 * scale)) build-web -L '^a11y$'
repeat widgets-at-1.75 $((30 * scale)) build -R '^form1_[a-z]+_test_scale_1\.75$'
repeat web $((5 * scale)) build-web -L '^web$' -j 2
repeat wine $((3 * scale)) build-windows -L '^wine$' -j 2

echo
echo "Under stress-ng --cpu 2:"
printf '%-22s %6s %8s %8s\n' tests passes failures seconds
printf '%s\n' "${summary[@]}"
((failed == 0))
