#!/usr/bin/env bash
# binaries_test.sh OBJDUMP WINDRES TAVREL.EXE OTHER.EXE...: every program needs no DLL beyond
# Windows' own (no libstdc++, libgcc or winpthread beside it), and Tavrel.exe carries its icon,
# version and manifest.
set -uo pipefail
objdump=$1 windres=$2 tavrel=$3
shift 2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/checks.sh"

windows_own='^(kernel32|user32|gdi32|comctl32|ole32|oleaut32|oleacc|msvcrt|advapi32|shell32|ws2_32|api-ms-win-.*)\.dll$'
for program in "$@"; do
    dlls=$("$objdump" -p "$program" | awk '/DLL Name:/ { print tolower($3) }')
    foreign=$(grep -Ev "$windows_own" <<<"$dlls")
    check "$(basename "$program") needs only Windows' DLLs (also: ${foreign:-none})" test -z "$foreign"
done

resources=$("$windres" -i "$tavrel" -O rc)
has() { grep -qF -- "$1" <<<"$resources"; }
check "product name Tavrel" has 'VALUE "ProductName", "Tavrel"'
check "version 1.00" has 'VALUE "ProductVersion", "1.00"'
check "Common Controls 6" has 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'
check "per-monitor DPI awareness v2" has 'PerMonitorV2</dpiAwareness>'
check "the icon's four images" test "$(grep -c 'RT_ICON \*/' <<<"$resources")" -eq 4
check "gathered in one icon group" test "$(grep -c 'RT_GROUP_ICON \*/' <<<"$resources")" -eq 1
finish
