#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wasm_singles_test.sh NATIVE WASM FIRST LAST: the WebAssembly singles-digest (under Node) writes
# the singles FIRST..LAST as the native one does: the same count and digest.
set -uo pipefail
native=$("$1" "$3" "$4") || { echo "FAIL: the native singles-digest"; exit 1; }
wasm=$("$(dirname "${BASH_SOURCE[0]}")/../support/wasi-run.sh" "$2" "$3" "$4") ||
    { echo "FAIL: the WebAssembly singles-digest"; exit 1; }
echo "native:      $native"
echo "WebAssembly: $wasm"
[[ -n $native && $native == "$wasm" ]] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
