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
# What the tests must not touch: the source as it stands before they run, build folders aside.
# (NUL-separated, so that no name is quoted; an ignored folder is one entry, as the build folders.)
source_state() {
    git status --porcelain -z --ignored=traditional 2>/dev/null | tr '\0' '\n' |
        grep -Ev '^!! build[^/]*/$' || true
}
before=$(source_state)
# run_tree FOLDER: configures, builds and tests one build folder, and says how long it took. A
# selection that finds no test is a failure, never a pass; and so is a test skipped for a missing
# tool or package ("SKIP: missing: ..."): this script installed them all, so such a skip is a
# missing install step. (A skip for what no install brings, root or a namespace, stays a skip.)
run_tree() {
    local began=$SECONDS
    configure_tree "$1"
    cmake --build "$1"
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs" || status=1
    if grep -q '^SKIP: missing: ' "$1/Testing/Temporary/LastTest.log"; then
        echo "FAIL: $1: tests were skipped for want of what ./test.sh installs:"
        grep '^SKIP: missing: ' "$1/Testing/Temporary/LastTest.log" | sort -u
        status=1
    fi
    echo "$1: built and tested in $((SECONDS - began)) s"
}

# The program and all its tests.
run_tree build

# The unit tests again as a German developer runs them, in a locale that writes a decimal comma
# (compiled into a folder of its own: the machine need not have it).
german=$(mktemp -d)
trap 'rm -rf "$german"' EXIT
if localedef -i de_DE -f UTF-8 "$german/de_DE.UTF-8" 2>/dev/null; then
    LOCPATH="$german" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
        ctest --test-dir build -L unit --output-on-failure --no-tests=error -j "$jobs" || status=1
else
    echo "FAIL: localedef could not make de_DE.UTF-8 for the unit tests in German"
    status=1
fi

# The Linux program for 64-bit ARM, cross-built, its package, and the tests whose answers could
# differ by processor, run under qemu; skipped, saying why, where this machine cannot run them.
if why=$(ensure_emulation arm64); then
    run_tree build-linux-arm64
else
    echo "The arm64 tests are skipped: $why"
fi

# The toolkit-free parts again, built by clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, with a short libFuzzer pass against the oracle.
run_tree build-asan

# The Windows program, cross-built with mingw-w64, and its tests under Wine.
run_tree build-windows

# The core for WebAssembly: its tests under Node, against the native tavrel-eval above, and the
# web page in headless Chromium.
run_tree build-web

# Where the time went: the slowest tests of this run. A summary: it never changes the status.
echo "The slowest tests (seconds, build):"
scripts/slowest-tests.sh build build-linux-arm64 build-asan build-windows build-web || true
# The tests wrote nothing into the source: a packager's may be read-only.
if [[ $(source_state) != "$before" ]]; then
    echo "FAIL: the tests wrote into the source:"
    diff <(echo "$before") <(source_state) | sed -n 's/^> /  /p'
    status=1
fi
echo "./test.sh took $((SECONDS - started)) s"
exit "$status"
