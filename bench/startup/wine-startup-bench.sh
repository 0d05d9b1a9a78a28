#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wine-startup-bench.sh [RUNS]: exec-to-first-drawing time and resident memory of Tavrel.exe beside
# two floors of the same size: a window with Tavrel's manifest and controls and none of its work
# (bench/startup/controls_window.cpp) and a minimal Win32 window (bench/startup/minimal_window.cpp),
# all under Wine, measured in turn in one Xvfb and one warm Wine session after a warm-up run each.
# Wine's figures, not Windows'. Prints every sample, the medians and the ratios.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
runs=${1:-15}
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" "${TAVREL_WINDOWS_PACKAGES[@]}" xvfb libx11-dev \
    libxdamage-dev libbenchmark-dev
configure_tree build-bench
cmake --build "$root/build-bench" --target startup-probe >/dev/null
configure_tree build-windows-bench
cmake --build "$root/build-windows-bench" --target tavrel controls-window minimal-window >/dev/null

# shellcheck source=tests/support/xvfb-session.sh
source "$root/tests/support/xvfb-session.sh"
start_xvfb 1280x1024x24
# One session for all runs, started before them, so that each run is one program's own start.
export WINEPREFIX="$root/build-windows-bench/bench-prefix"
"$root/tests/support/wine-run.sh" cmd /c exit  # makes the prefix
wineserver --kill
wineserver --persistent
trap 'wineserver --kill; stop_xvfb' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
wine cmd /c exit

# shellcheck source=bench/startup/startup-compare.sh
source "$here/startup-compare.sh"
# Settled after 300 ms without drawing: the text box's caret blinks every half second.
compare_startups "$root/build-bench/bench/startup-probe --settle-ms 300" "$runs" \
    Tavrel.exe "wine $root/build-windows-bench/window/Tavrel.exe" \
    controls-window "wine $root/build-windows-bench/bench/controls-window.exe" \
    minimal-window "wine $root/build-windows-bench/bench/minimal-window.exe"
