#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# inprocess_test.sh TEST.EXE SCRATCH SCREEN [ARGUMENTS...]: runs a GoogleTest program that makes
# Tavrel's window in its own process, under Wine on a private X server of SCREEN pixels (WxH), in
# a Wine prefix of its own.
set -uo pipefail
test_exe=$1 scratch=$2 screen=$3
shift 3
# shellcheck source=tests/support/wine-test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/wine-test.sh"
use_scratch "$scratch"
start_xvfb "${screen}x24" || exit 1
trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT
wine_run "$test_exe" "$@"
