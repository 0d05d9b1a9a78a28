#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wasi-run.sh PROGRAM.wasm ARGS...: runs a wasm32-wasi program under Node's WASI, with the host's
# file system, environment, standard streams and exit status. CMake's emulator for the web build.
exec node --no-warnings --experimental-wasi-unstable-preview1 "$(dirname "${BASH_SOURCE[0]}")/wasi-run.mjs" "$@"
