#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wasm_differential_test.sh NATIVE WASM SCRATCH: the WebAssembly build of tavrel-eval (WASM, run
# under Node) answers every generated case exactly as the native build (NATIVE) does: texts read
# (as exact hexadecimal doubles), areas of pairs and singles written, with "." and "," as the
# separator, and the same exit status. The native build's own tests check it against the oracle;
# this carries that check over to the other C library and compiler.
set -uo pipefail
native=$1 wasm=$2 scratch=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
[[ -x $native ]] || { echo "no native tavrel-eval at $native: build the linux preset first"; echo "0 passed, 1 failed"; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch"
python3 "$here/../support/differential_cases.py" "$scratch" "${TAVREL_DIFFERENTIAL_COUNT:-100000}"

# agree WHAT INPUT ARGS...: both builds, the same answers line for line and the same status.
agree() {
    local what=$1 input=$2
    shift 2
    "$native" "$@" <"$scratch/$input" >"$scratch/native.out"
    local native_status=$?
    "$here/../support/wasi-run.sh" "$wasm" "$@" <"$scratch/$input" >"$scratch/wasm.out"
    local wasm_status=$?
    expect "$what: the exit status" "$native_status" "$wasm_status"
    expect "$what: one answer per case" "$(wc -l <"$scratch/$input")" "$(wc -l <"$scratch/wasm.out")"
    check "$what: every answer" cmp "$scratch/native.out" "$scratch/wasm.out"
}
agree "texts read" reads.txt --read
agree "areas" pairs.txt
agree "areas with a comma" pairs.txt --separator ,
agree "singles written" bits.txt --write
agree "singles written with a comma" bits.txt --separator , --write
finish
