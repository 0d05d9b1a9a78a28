#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# binaries_test.sh OBJDUMP WINDRES TAVREL.EXE AREA-EVAL.EXE OTHER.EXE...: every program needs no DLL
# beyond Windows' own (no libstdc++, libgcc or winpthread beside it); Tavrel.exe carries its icon,
# version and manifest, tavrel-eval.exe its version and manifest; every program and the installer
# ($SETUP, if set) their copyright line; both programs carry the hardening the Linux build has.
set -uo pipefail
objdump=$1 windres=$2 tavrel=$3 tavrel_eval=$4
shift 2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"

windows_own='^(kernel32|user32|gdi32|comctl32|ole32|oleaut32|oleacc|msvcrt|advapi32|shell32|ws2_32|api-ms-win-.*)\.dll$'
# What a program imports at its start, and (Tavrel.exe, from its link map $TAVREL_MAP) what it
# delay-loads: objdump lists no delay import, since GNU ld does not point the directory at them.
start_imports() { "$objdump" -p "$1" | awk '/DLL Name:/ { print tolower($3) }'; }
delay_imports() {
    [[ $1 == "$tavrel" ]] || return 0
    /usr/bin/python3 "$root/cmake/pe_load_config.py" --delay-imports "$1" "${TAVREL_MAP:?}" |
        tr '[:upper:]' '[:lower:]'
}
for program in "$@"; do
    dlls=$(start_imports "$program"; delay_imports "$program")
    foreign=$(grep -Ev "$windows_own" <<<"$dlls")
    check "$(basename "$program") needs only Windows' DLLs (also: ${foreign:-none})" test -z "$foreign"
done
# COM starts after the first drawing: ole32 is loaded then, not before the window's first line;
# nothing of oleaut32 is needed at all.
expect "Tavrel.exe delay-loads ole32.dll alone" "ole32.dll" "$(delay_imports "$tavrel")"
check "and imports neither ole32 nor oleaut32 at its start" \
    test -z "$(start_imports "$tavrel" | grep -E '^(ole32|oleaut32)\.dll$')"

# As hardened as the Linux build: address space layout randomisation at 64 bits, no execution from
# data, Remote Desktop aware; and the stack protector's and the fortified calls' reports, which
# libssp links in only where the compiler put checks.
for program in "$tavrel" "$tavrel_eval"; do
    headers=$("$objdump" -p "$program")
    for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE; do
        check "$(basename "$program") is $flag" grep -qx "[[:space:]]*$flag" <<<"$headers"
    done
    check "$(basename "$program") has the stack protector" grep -qaF 'stack smashing detected' "$program"
    check "$(basename "$program") has fortified calls" grep -qaF 'buffer overflow detected' "$program"
done

resources=$("$windres" -i "$tavrel" -O rc)
# shellcheck disable=SC2317  # called through check
has() { grep -qF -- "$1" <<<"$resources"; }
check "product name Tavrel" has 'VALUE "ProductName", "Tavrel"'
check "version $TAVREL_VERSION" has "VALUE \"ProductVersion\", \"${TAVREL_VERSION:?}\""
check "Common Controls 6" has 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'
check "per-monitor DPI awareness v2" has 'PerMonitorV2</dpiAwareness>'
# The three classic images and today's eight sizes in 32-bit colour.
check "the icon's eleven images" test "$(grep -c 'RT_ICON \*/' <<<"$resources")" -eq 11
check "gathered in one icon group" test "$(grep -c 'RT_GROUP_ICON \*/' <<<"$resources")" -eq 1

# Each program people get, and the installer, says who holds its copyright; the programs run as
# the user who starts them.
for program in "$tavrel" "$tavrel_eval" "${SETUP:-}"; do
    [[ -n $program ]] || continue
    resources=$("$windres" -i "$program" -O rc 2>/dev/null)
    check "$(basename "$program") has its copyright line" \
        has 'VALUE "LegalCopyright", "Copyright (c) 2026 The Tavrel developers"'
done
for program in "$tavrel" "$tavrel_eval"; do
    resources=$("$windres" -i "$program" -O rc)
    check "$(basename "$program") has a manifest that asks for no elevation" has 'level=""asInvoker""'
    check "$(basename "$program") names Windows 10 and 11" has '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'
done
finish
