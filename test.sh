#!/usr/bin/env bash
# Builds Tavrel and runs every test, installing what is missing first.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
source tools/ensure-packages.sh
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" "${TAVREL_TEST_PACKAGES[@]}"

[[ -f build/build.ninja ]] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
