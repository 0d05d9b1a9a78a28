#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# dll_search_test.sh TAVREL.EXE AREA-EVAL.EXE PROBE.EXE PLANTED.DLL SCRATCH: a DLL left beside a
# program is not loaded in place of the system's. Wine honours SetDefaultDllDirectories, which
# the probe shows for a DLL loaded by name after the programs' first step; it does not honour the
# load configuration's DependentLoadFlags for the DLLs that load before it, which on Windows keeps
# those in the system folder too: that is checked in the images themselves. Tavrel.exe's
# delay-loaded ole32 is such a load by name after the first step, through the same restriction
# (and a KnownDLL on Windows besides); under Wine it cannot be shown apart, since Wine's own DLLs
# delay-load ole32 themselves, from the program's folder first where a DLL is set native first.
set -uo pipefail
tavrel=$1 tavrel_eval=$2 probe_exe=$3 planted=$4 scratch=$5
# shellcheck source=tests/support/wine-test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/wine-test.sh"
use_scratch "$scratch"
trap 'wineserver -k 2>/dev/null' EXIT

folder="$scratch/Downloads"
mkdir -p "$folder"
cp "$probe_exe" "$folder/probe.exe"
cp "$planted" "$folder/winmm.dll"
# Native first, as Windows itself searches: Wine then looks in the program's folder too.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winmm=n,b"
wine_run cmd /c exit

# Without the restriction Wine loads the planted copy: the check below can see a planted load.
loaded=$(wine_run "$folder/probe.exe" --unrestricted winmm.dll | tr -d '\r')
check "unrestricted, the planted winmm.dll is loaded ($loaded)" test -e "$folder/winmm.dll.loaded"
rm -f "$folder/winmm.dll.loaded"

loaded=$(wine_run "$folder/probe.exe" winmm.dll | tr -d '\r')
check "restricted, winmm.dll comes from the system folder ($loaded)" \
    grep -qix 'c:\\windows\\system32\\winmm.dll' <<<"$loaded"
check "and the planted copy was never loaded" test ! -e "$folder/winmm.dll.loaded"

# Both programs carry the load configuration that keeps their start-up DLLs in the system folder.
for program in "$tavrel" "$tavrel_eval"; do
    expect "$(basename "$program"): DependentLoadFlags LOAD_LIBRARY_SEARCH_SYSTEM32" \
        "size 0x70 DependentLoadFlags 0x800" \
        "$(python3 "$root/cmake/pe_load_config.py" --show "$program")"
done
finish
