# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the Windows program's tests under Wine, with the shared check and X helpers:
#   use_scratch DIR        empties DIR, the test's own, and makes it hold the test's Wine prefix
#   wine_run PROGRAM ...   runs a Windows program in that prefix, through tests/support/wine-run.sh
support_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck disable=SC2034  # the source folder, for the tests that source this
root="$(cd "$support_dir/../.." && pwd)"
# shellcheck source=tests/support/xvfb-session.sh
source "$support_dir/xvfb-session.sh"
# shellcheck source=tests/support/checks.sh
source "$support_dir/checks.sh"

use_scratch() {
    rm -rf "$1" && mkdir -p "$1"
    export WINEPREFIX="$1/prefix"
}
wine_run() { "$support_dir/wine-run.sh" "$@"; }
