#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# bench.sh [BENCHMARK ARGS...]: builds the benchmarks (Release) and runs them, each rule beside
# its strtod/snprintf baseline in the same run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" libbenchmark-dev libx11-dev libxdamage-dev
configure_tree build-bench
cmake --build "$root/build-bench" --target number_text_bench >/dev/null
"$root/build-bench/bench/number_text_bench" "$@"
