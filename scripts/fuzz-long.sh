#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# fuzz-long.sh [SECONDS] [JOBS]: a long libFuzzer run of the number rules against the oracle,
# in the sanitizer build. The corpus grows in build-asan/fuzz-corpus; crashes land in
# build-asan/fuzz-artifacts. Prints libFuzzer's final statistics.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=${1:-3600} jobs=${2:-1}
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
configure_tree build-asan
cmake --build "$root/build-asan" --target number_text_fuzz
mkdir -p "$root/build-asan/fuzz-corpus" "$root/build-asan/fuzz-artifacts"
cd "$root/build-asan"
time ./tests/fuzz/number_text_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
    -max_len=4096 -print_final_stats=1 -artifact_prefix=fuzz-artifacts/ \
    -dict="$root/tests/fuzz/number.dict" fuzz-corpus "$root/tests/fuzz/corpus"
