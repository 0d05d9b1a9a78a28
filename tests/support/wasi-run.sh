#!/usr/bin/env bash
# wasi-run.sh PROGRAM.wasm ARGS...: runs a wasm32-wasi program under Node's WASI, with the host's
# file system, environment, standard streams and exit status. CMake's emulator for the web build.
exec node --no-warnings --experimental-wasi-unstable-preview1 "$(dirname "${BASH_SOURCE[0]}")/wasi-run.mjs" "$@"
