#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# Builds Tavrel and runs every test, installing what is missing first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=scripts/ensure-packages.sh
source scripts/ensure-packages.sh
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" "${TAVREL_TEST_PACKAGES[@]}" \
    "${TAVREL_WINDOWS_PACKAGES[@]}" "${TAVREL_WEB_PACKAGES[@]}" \
    "${TAVREL_WEB_TEST_PACKAGES[@]}" "${TAVREL_RELEASE_PACKAGES[@]}" \
    "${TAVREL_ARM64_PACKAGES[@]}" "${TAVREL_ARM64_TEST_PACKAGES[@]}"
jobs=$(nproc)
status=0
started=$SECONDS

# The program and all its tests.
configure_tree build
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs" || status=1

# The Linux program for 64-bit ARM, cross-built, its package, and the tests whose answers could
# differ by processor, run under qemu; skipped, saying why, where this machine cannot run them.
if why=$(ensure_emulation arm64); then
    configure_tree build-linux-arm64
    cmake --build build-linux-arm64
    ctest --test-dir build-linux-arm64 --output-on-failure -j "$jobs" || status=1
else
    echo "The arm64 tests are skipped: $why"
fi

# The toolkit-free parts again, built by clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, with a short libFuzzer pass against the oracle.
configure_tree build-asan
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1

# The Windows program, cross-built with mingw-w64, and its tests under Wine.
configure_tree build-windows
cmake --build build-windows
ctest --test-dir build-windows --output-on-failure -j "$jobs" || status=1

# The core for WebAssembly: its tests under Node, against the native tavrel-eval above, and the
# web page in headless Chromium.
configure_tree build-web
cmake --build build-web
ctest --test-dir build-web --output-on-failure -j "$jobs" || status=1

# Where the time went: the slowest tests of this run. A summary: it never changes the status.
echo "The slowest tests (seconds, build):"
scripts/slowest-tests.sh build build-linux-arm64 build-asan build-windows build-web || true
echo "./test.sh took $((SECONDS - started)) s"
exit "$status"
