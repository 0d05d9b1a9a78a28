#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wine-run.sh PROGRAM.exe [ARG...]: runs a Windows program of the project under Wine, quietly, in
# the prefix $WINEPREFIX (default: a tavrel prefix in the user's cache folder), which is made on
# first use. The cross-build's tests and gtest discovery run through it.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrel-wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No offer to download Mono or Gecko, which nothing here needs; and no Linux menu entries made for
# the installer's shortcuts in the user's home.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
# Arguments and console text pass between Linux and Windows as UTF-8.
export LANG=${LANG:-C.UTF-8}
[[ $LANG == C || $LANG == POSIX ]] && export LANG=C.UTF-8
# Debian's Wine 8 calls a new prefix Windows 7, older than the programs accept: Windows 10, also
# in a prefix made before they asked for it.
if [[ ! -f $WINEPREFIX/.windows-10 ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # One first run makes the prefix; others wait for it instead of making it at the same time.
    # shellcheck disable=SC2016  # sh expands $WINEPREFIX, from the environment
    flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/.windows-10" ] || {
        { [ -f "$WINEPREFIX/system.reg" ] || wineboot --init; } &&
        wine reg add "HKCU\Software\Wine" /v Version /d win10 /f && wineserver --wait &&
        touch "$WINEPREFIX/.windows-10"; }' >/dev/null 2>&1
fi
# The server and the session's own processes (services, the desktop) outlive each program by some
# seconds. Started by the program, they would hold the caller's pipes open as long, and ctest and
# $(...) wait for those to close; so a first, empty program starts them with the pipes let go.
wineserver --persistent=10 </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# Wine starts a program named without a folder (its own reg, cmd and winepath) through start.exe,
# which starts the program's process in turn. When that process ends before the program has run,
# as one did once under Wine here, start.exe says only "ShellExecuteEx failed: Internal error."
# and ends with status 1. Nothing of the program ran then, so it is started again; any other
# outcome, the program's own failures among them, is passed on as it is.
if [[ $1 != */* && $1 != *\\* ]]; then
    output=$(mktemp)
    trap 'rm -f "$output"' EXIT
    for attempt in 1 2 3; do
        status=0
        wine "$@" >"$output" || status=$?
        if ((status == 1 && attempt < 3)) &&
            grep -q '^ShellExecuteEx failed: Internal error' "$output"; then
            echo "wine-run.sh: $1 did not start (its process ended before it ran), so again" >&2
            continue
        fi
        cat "$output"
        exit "$status"
    done
fi
exec wine "$@"
