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
# A user locale of the test's choosing (TAVREL_TEST_LOCALE=ar_SA, say), which Wine takes from LANG;
# glibc must know the name for Wine to see it, so it is made in the scratch folder.
if [[ -n ${TAVREL_TEST_LOCALE:-} ]]; then
    export LOCPATH="$scratch/locale" LANG="$TAVREL_TEST_LOCALE.UTF-8"
    mkdir -p "$LOCPATH"
    localedef -i "$TAVREL_TEST_LOCALE" -f UTF-8 "$LOCPATH/$LANG" 2>/dev/null ||
        { echo "FAIL: localedef cannot make $LANG" >&2; exit 1; }
fi
start_xvfb "${screen}x24" || exit 1
trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT
wine_run "$test_exe" "$@"
