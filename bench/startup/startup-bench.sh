#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# startup-bench.sh [RUNS] [TAVREL]: exec-to-first-drawing time and resident memory of Tavrel beside
# xcalc (bare Xlib, the floor), measured alternately in the same Xvfb after one warm-up run each.
# Prints every sample and the medians.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
runs=${1:-15}
tavrel=${2:-$root/build/window/tavrel}
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" xvfb x11-apps libx11-dev libxdamage-dev libbenchmark-dev
configure_tree build-bench
cmake --build "$root/build-bench" --target startup-probe >/dev/null
if [[ $# -lt 2 ]]; then configure_tree build && cmake --build "$root/build" --target tavrel >/dev/null; fi
probe="$root/build-bench/bench/startup-probe"

# shellcheck source=tests/support/xvfb-session.sh
source "$root/tests/support/xvfb-session.sh"
start_xvfb 1280x1024x24
trap stop_xvfb EXIT

# shellcheck source=bench/startup/startup-compare.sh
source "$here/startup-compare.sh"
compare_startups "$probe" "$runs" tavrel "$tavrel" xcalc xcalc
