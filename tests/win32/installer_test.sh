#!/usr/bin/env bash
# installer_test.sh SETUP.EXE TAVREL.EXE PROBE.EXE SCRATCH: the installer under Wine, in a prefix of
# its own. For all users: Tavrel.exe under Program Files with a Start-menu shortcut and an entry in
# the installed apps; the installed program starts; neither setup nor uninstall goes ahead while it
# runs; a folder outside Program Files is refused; uninstall leaves nothing behind. For the
# current user: the same under %LOCALAPPDATA%\Programs and HKCU, and nothing for all users.
# (Wine's user is always an administrator, so the choice is made with /AllUsers and /CurrentUser.)
set -uo pipefail
setup=$1 tavrel=$2 probe_exe=$3 scratch=$4
source "$(dirname "${BASH_SOURCE[0]}")/wine-test.sh"
use_scratch "$scratch"
start_xvfb || exit 1
trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrel'
drive_c="$WINEPREFIX/drive_c"
# Every file of drive C but Wine's own, and every Tavrel key, to compare before and after.
files() {
    (cd "$drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune \
        -o -path './users/*/AppData/Local/Temp' -prune -o -print | sort)
}
value() { # value HKLM|HKCU NAME
    wine_run reg query "$1\\$uninstall_key" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v n="$2" '$1 == n { $1 = $2 = ""; sub(/^ +/, ""); print }'
}
unix_path() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r'; }
wait_gone() { for _ in $(seq 100); do [[ -e $1 ]] || return 0; sleep 0.2; done; false; }
# A silent uninstaller goes on in a copy of itself, %TEMP%\~nsuN.tmp\Un.exe: wait (up to a
# minute, for a loaded machine) until that copy has ended, so that no later step races it.
wait_for_uninstaller() {
    for _ in $(seq 300); do pgrep -f '~nsu.*Un\.exe' >/dev/null || return 0; sleep 0.2; done
    false
}
# NSIS reads /D= only unquoted, as the last word, spaces and all: through cmd, which passes the
# line as it stands.
setup_with_folder() { wine_run cmd /c "$(wine_run winepath -w "$setup" | tr -d '\r') $*"; }
# An uninstaller goes on from a copy of itself and its first process ends at once with status 0;
# run in place (_?=FOLDER, unquoted, as scripts do) it ends with its own status. A batch file
# passes that line as it stands.
uninstall_in_place() {
    printf '@"%s\\Uninstall.exe" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$1" "$1" >"$drive_c/uninstall.bat"
    wine_run cmd /c 'C:\uninstall.bat'
    local status=$?
    rm -f "$drive_c/uninstall.bat"
    return $status
}

wine_run cmd /c exit
local_programs=$(unix_path "$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')\\Programs")
user_menu=$(unix_path "$(wine_run cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
all_folder="$drive_c/Program Files/Tavrel"
all_shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrel.lnk"
files >"$scratch/before.txt"

# --- For all users, the default for an administrator.
wine_run "$setup" /S
expect "setup succeeds" 0 $?
check "Tavrel.exe is installed under Program Files" cmp -s "$tavrel" "$all_folder/Tavrel.exe"
check "with its uninstaller" test -f "$all_folder/Uninstall.exe"
check "a Start-menu shortcut for all users" test -f "$all_shortcut"
expect "listed as Tavrel" "Tavrel" "$(value HKLM DisplayName)"
expect "version 1.00" "1.00" "$(value HKLM DisplayVersion)"
expect "publisher" "The Tavrel developers" "$(value HKLM Publisher)"
expect "its icon" '"C:\Program Files\Tavrel\Tavrel.exe",0' "$(value HKLM DisplayIcon)"
expect "how to uninstall, also silently" '"C:\Program Files\Tavrel\Uninstall.exe" /S' \
    "$(value HKLM QuietUninstallString)"
size=$(value HKLM EstimatedSize)
check "its size in KB ($size)" test $((size)) -ge $(($(stat -c %s "$tavrel") / 1024))
check "nothing for the user alone" test -z "$(value HKCU DisplayName)"

# While the installed program runs, neither the uninstaller nor a new setup changes anything.
wine_run "C:\\Program Files\\Tavrel\\Tavrel.exe" >/dev/null 2>&1 &
app=$!
check "the installed program starts" wine_run "$probe_exe" wait
files >"$scratch/installed.txt"
uninstall_in_place 'C:\Program Files\Tavrel'
status=$?
check "uninstall while Tavrel runs fails (status $status)" test $status -eq 2
wine_run "C:\\Program Files\\Tavrel\\Uninstall.exe" /S
check "run as Settings runs it, the uninstaller ends" wait_for_uninstaller  # finding Tavrel too
check "and removes nothing" diff "$scratch/installed.txt" <(files)
expect "the installed-apps entry stays" "Tavrel" "$(value HKLM DisplayName)"
wine_run "$setup" /S
status=$?
check "setup over a running Tavrel fails (status $status)" test $status -eq 2
check "and changes nothing" diff "$scratch/installed.txt" <(files)
wine_run "$probe_exe" close
wait "$app"
check "Tavrel, closed, ends with status 0" test $? -eq 0

wine_run "$setup" /S
expect "once Tavrel is closed, setup over the install succeeds" 0 $?
check "with the same program" cmp -s "$tavrel" "$all_folder/Tavrel.exe"

wine_run "C:\\Program Files\\Tavrel\\Uninstall.exe" /S
wait_for_uninstaller
check "the folder is gone" wait_gone "$all_folder"
check "the shortcut is gone" test ! -e "$all_shortcut"
check "the installed-apps entry is gone" test -z "$(value HKLM DisplayName)"
check "no file of it is left on drive C" diff "$scratch/before.txt" <(files)

# --- A folder outside Program Files, for all users: refused, nothing written.
setup_with_folder /S /AllUsers '/D=C:\Some Folder\Tavrel'
expect "an all-users install outside Program Files is refused" 2 $?
check "and changes nothing" diff "$scratch/before.txt" <(files)
check "and lists nothing" test -z "$(value HKLM DisplayName)"
setup_with_folder /S /AllUsers '/D=C:\Program Files\Tools\Tavrel'
expect "another folder under Program Files will do" 0 $?
check "Tavrel.exe is there" cmp -s "$tavrel" "$drive_c/Program Files/Tools/Tavrel/Tavrel.exe"
wine_run 'C:\Program Files\Tools\Tavrel\Uninstall.exe' /S
wait_for_uninstaller
check "and is removed from there" wait_gone "$drive_c/Program Files/Tools/Tavrel"
rmdir "$drive_c/Program Files/Tools" 2>/dev/null

# --- For the current user alone.
wine_run "$setup" /S /CurrentUser
expect "a per-user setup succeeds" 0 $?
check "Tavrel.exe is under %LOCALAPPDATA%\\Programs" cmp -s "$tavrel" "$local_programs/Tavrel/Tavrel.exe"
check "a Start-menu shortcut for the user" test -f "$user_menu/Tavrel.lnk"
expect "listed for the user" "Tavrel" "$(value HKCU DisplayName)"
check "nothing under Program Files" test ! -e "$all_folder"
check "no shortcut for all users" test ! -e "$all_shortcut"
check "nothing in HKLM" test -z "$(value HKLM DisplayName)"
uninstaller=$(value HKCU QuietUninstallString)
check "uninstalled silently as listed ($uninstaller)" \
    wine_run "$(sed 's/^"\(.*\)" \/S$/\1/' <<<"$uninstaller")" /S
wait_for_uninstaller
check "the per-user folder is gone" wait_gone "$local_programs/Tavrel"
check "the user's shortcut is gone" test ! -e "$user_menu/Tavrel.lnk"
check "the user's entry is gone" test -z "$(value HKCU DisplayName)"
check "no file of it is left on drive C" diff "$scratch/before.txt" <(files)
finish
