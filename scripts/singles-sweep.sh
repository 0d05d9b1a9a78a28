#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# singles-sweep.sh [SLICES]: every finite single written by the WebAssembly build (under Node, with
# wasi-libc's snprintf) and by the native build (std::to_chars) compared, in 256 slices of 2^24
# bit patterns, resumable: the slices done are kept in build-web/singles-sweep.done, and each run
# does the next SLICES of them (default: all that remain), the two builds side by side. A slice
# whose digests differ is halved until its first single written differently is found, printed
# with both texts; exit status 1. Opt-in and long; never beside ./test.sh or
# scripts/stress-tests.sh. Prints the slices done, the singles compared and the time taken.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
# shellcheck source=scripts/ensure-packages.sh
source scripts/ensure-packages.sh
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" "${TAVREL_WEB_PACKAGES[@]}" || exit 1
todo=${1:-256}
[[ $todo =~ ^[0-9]+$ ]] || { echo "usage: scripts/singles-sweep.sh [SLICES]" >&2; exit 2; }
for tree in build build-web; do
    configure_tree "$tree" && cmake --build "$tree" --target singles-digest >/dev/null ||
        { echo "singles-digest does not build in $tree" >&2; exit 1; }
done
native() { build/tests/singles-digest "$@"; }
wasm() { tests/support/wasi-run.sh build-web/tests/singles-digest.wasm "$@"; }
done_file=build-web/singles-sweep.done
touch "$done_file"

# first_difference FIRST LAST: the first bit pattern in the range whose texts differ (decimal).
first_difference() {
    local first=$1 last=$2 middle
    while ((first < last)); do
        middle=$(((first + last) / 2))
        if [[ $(native "$(printf %x $first)" "$(printf %x $middle)") == \
            "$(wasm "$(printf %x $first)" "$(printf %x $middle)")" ]]; then
            first=$((middle + 1))
        else
            last=$middle
        fi
    done
    echo "$first"
}

start=$SECONDS singles=0 ran=0
for ((slice = 0; slice < 256 && ran < todo; slice++)); do
    grep -qx "$slice" "$done_file" && continue
    first=$((slice << 24)) last=$(((slice << 24) + (1 << 24) - 1))
    range=("$(printf %08x $first)" "$(printf %08x $last)")
    native "${range[@]}" >"$done_file.native" &
    wasm "${range[@]}" >"$done_file.wasm"
    wait $!
    if ! cmp -s "$done_file.native" "$done_file.wasm"; then
        bits=$(printf %08x "$(first_difference $first $last)")
        echo "slice $slice: the builds write $bits differently:"
        echo "  native      \"$(native text "$bits")\""
        echo "  WebAssembly \"$(wasm text "$bits")\""
        exit 1
    fi
    read -r _ _ count digest <"$done_file.native"
    echo "slice $slice (${range[0]}-${range[1]}): $count singles alike, digest $digest"
    echo "$slice" >>"$done_file"
    singles=$((singles + count)) ran=$((ran + 1))
done
rm -f "$done_file.native" "$done_file.wasm"
echo "this run: $ran slices, $singles finite singles written alike, in $((SECONDS - start)) s;" \
    "$(wc -l <"$done_file") of 256 slices done in all"
