#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wasi-run.sh PROGRAM.wasm ARGS...: runs a wasm32-wasi program under Node's WASI, with the host's
# file system, environment, standard streams and exit status. CMake's emulator for the web build,
# through which the build runs make-page: Node is the declared package's (Debian's nodejs), by its
# path, never the first node on PATH; TAVREL_NODE names another.
exec "${TAVREL_NODE:-/usr/bin/node}" --no-warnings --experimental-wasi-unstable-preview1 "$(dirname "${BASH_SOURCE[0]}")/wasi-run.mjs" "$@"
