#!/usr/bin/env bash
# installer_test.sh SETUP.EXE TAVREL.EXE PROBE.EXE SCRATCH: the installer under Wine, in a prefix of
# its own: a silent install puts Tavrel.exe under Program Files with a Start-menu shortcut and an
# entry in the installed apps; the installed program starts; a silent uninstall leaves nothing
# of it behind.
set -uo pipefail
setup=$1 tavrel=$2 probe_exe=$3 scratch=$4
source "$(dirname "${BASH_SOURCE[0]}")/wine-test.sh"
use_scratch "$scratch"
start_xvfb || exit 1
trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrel'
drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/Tavrel"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrel.lnk"
# Every file of drive C but Wine's own scratch, to compare before and after.
files() { (cd "$drive_c" && find . -path ./users -prune -o -path ./windows -prune -o -print | sort); }
value() { wine_run reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { $1 = $2 = ""; sub(/^ +/, ""); print }'; }

wine_run cmd /c exit
files >"$scratch/before.txt"

wine_run "$setup" /S
check "Tavrel.exe is installed under Program Files" cmp -s "$tavrel" "$folder/Tavrel.exe"
check "with its uninstaller" test -f "$folder/Uninstall.exe"
check "a Start-menu shortcut for all users" test -f "$shortcut"
expect "listed as Tavrel" "Tavrel" "$(value DisplayName)"
expect "version 1.00" "1.00" "$(value DisplayVersion)"
expect "publisher" "The Tavrel developers" "$(value Publisher)"
expect "its icon" '"C:\Program Files\Tavrel\Tavrel.exe",0' "$(value DisplayIcon)"
expect "how to uninstall, also silently" '"C:\Program Files\Tavrel\Uninstall.exe" /S' \
    "$(value QuietUninstallString)"
size=$(value EstimatedSize)
check "its size in KB ($size)" test $((size)) -ge $(($(stat -c %s "$tavrel") / 1024))

wine_run "C:\\Program Files\\Tavrel\\Tavrel.exe" >/dev/null 2>&1 &
app=$!
check "the installed program starts" wine_run "$probe_exe" wait
wine_run "$probe_exe" close
wait "$app"
check "and ends with status 0" test $? -eq 0

# The uninstaller runs on from a copy of itself in the temporary folder, so that it can delete
# itself: wait for the folder to go.
wine_run "C:\\Program Files\\Tavrel\\Uninstall.exe" /S
for _ in $(seq 100); do [[ -e $folder ]] || break; sleep 0.2; done
check "the folder is gone" test ! -e "$folder"
check "the shortcut is gone" test ! -e "$shortcut"
check "the installed-apps entry is gone" test -z "$(value DisplayName)"
files >"$scratch/after.txt"
check "no file of it is left on drive C" diff "$scratch/before.txt" "$scratch/after.txt"
finish
