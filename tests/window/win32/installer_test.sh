#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# installer_test.sh SETUP.EXE TAVREL.EXE PROBE.EXE SCRATCH: the installer under Wine, in a prefix of
# its own. For all users: Tavrel.exe under Program Files with a Start-menu shortcut and an entry in
# the installed apps; the installed program starts; neither setup nor uninstall goes ahead while it
# runs, and the uninstall string says so in its status; one install at a time (another folder
# replaces the first, the other kind is refused, an older version only when asked for); a folder
# outside Program Files is refused, also when reached through ".." or a link; uninstall leaves
# nothing behind. For the current user: the same under %LOCALAPPDATA%\Programs and HKCU, and
# nothing for all users, never under Program Files; setup naming no kind (silent, or its pages as
# they come) upgrades it in its own kind. On Windows 7 neither setup nor Tavrel goes ahead.
# (Wine's user is always an administrator, so the choice is made with /AllUsers and /CurrentUser.)
set -uo pipefail
setup=$1 tavrel=$2 probe_exe=$3 scratch=$4
# shellcheck source=tests/support/wine-test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/wine-test.sh"
use_scratch "$scratch"
start_xvfb || exit 1
trap 'wineserver -k 2>/dev/null; stop_xvfb' EXIT

uninstall_parent='Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_key="$uninstall_parent\\Tavrel"
drive_c="$WINEPREFIX/drive_c"
# Every file of drive C but Wine's own, and every Tavrel key, to compare before and after.
files() {
    (cd "$drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune \
        -o -path './users/*/AppData/Local/Temp' -prune -o -print | sort)
}
value() { # value HKLM|HKCU NAME
    # reg's complaints kept: a value that is not there is one, and a query that failed another.
    wine_run reg query "$1\\$uninstall_key" /v "$2" 2>>"$scratch/wine-errors.log" | tr -d '\r' |
        awk -v n="$2" '$1 == n { $1 = $2 = ""; sub(/^ +/, ""); print }'
}
# An uninstaller run in place leaves its own file to a copy that removes it once it has ended.
wait_gone() { wait_until 30 test ! -e "$1"; }
has_key() { wine_run reg query "$1" >/dev/null 2>&1; }
unix_path() { wine_run winepath -u "$1" 2>>"$scratch/wine-errors.log" | tr -d '\r'; }
# Runs a command line as Windows does, through a batch file that passes it as it stands (NSIS
# reads /D= and _?= unquoted, spaces and all) and ends with its status.
run_line() {
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$drive_c/line.bat"
    wine_run cmd /c 'C:\line.bat'
    local status=$?
    rm -f "$drive_c/line.bat"
    return $status
}
setup_line() { run_line "\"$(wine_run winepath -w "$setup" | tr -d '\r')\" $*"; }
# The uninstall as Settings' quiet uninstall and package managers run it: the entry's own line.
quiet_uninstall() { run_line "$(value "$1" QuietUninstallString)"; }
refused() { # refused WHAT SETUP-ARGS...: status 2 and nothing on drive C or in the registry changed
    local what=$1 before status
    shift
    before=$(files; value HKLM InstallLocation; value HKCU InstallLocation; value HKLM DisplayVersion)
    setup_line "$@"
    status=$?
    expect "$what: refused" 2 "$status"
    expect "$what: nothing changed" "$before" \
        "$(files; value HKLM InstallLocation; value HKCU InstallLocation; value HKLM DisplayVersion)"
}
set_windows() { wine_run reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null 2>&1; }

wine_run cmd /c exit
local_programs=$(unix_path "$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')\\Programs")
user_menu=$(unix_path "$(wine_run cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")
all_folder="$drive_c/Program Files/Tavrel"
all_shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrel.lnk"
files >"$scratch/before.txt"

# --- Windows older than 10 1607: nothing installed, and Tavrel says what it needs.
set_windows win7
refused "setup on Windows 7" /S
wine_run "$tavrel" >/dev/null 2>&1 &
app=$!
expect "Tavrel on Windows 7 says what it needs" \
    "Tavrel|Tavrel needs Windows 10, version 1607, or later." "$(wine_run "$probe_exe" message)"
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrel$' | head -1)
[[ -n $box ]] && xdotool windowfocus "$box" && xdotool key Return
wait "$app"
expect "and ends with status 1" 1 $?
set_windows win10

# --- For all users, the default for an administrator.
setup_line /S
expect "setup succeeds" 0 $?
check "Tavrel.exe is installed under Program Files" cmp -s "$tavrel" "$all_folder/Tavrel.exe"
check "with its uninstaller" test -f "$all_folder/Uninstall.exe"
# The notices of what the programs and the uninstaller carry, as the build made them; uninstall
# removes them with the rest (nothing is left on drive C, below).
notices="$(dirname "$tavrel")/notices/setup/THIRD-PARTY-NOTICES.txt"
check "Tavrel's licence installed beside it" grep -q "Permission is hereby granted" "$all_folder/LICENSE.txt"
check "and the notices of what it carries" cmp -s "$notices" "$all_folder/THIRD-PARTY-NOTICES.txt"
check "which name the uninstaller's stub" grep -q "NSIS stub" "$all_folder/THIRD-PARTY-NOTICES.txt"
expect "and the command-line program, which answers" "12" \
    "$(wine_run 'C:\Program Files\Tavrel\tavrel-eval.exe' 3 4 | tr -d '\r')"
check "a Start-menu shortcut for all users" test -f "$all_shortcut"
expect "listed as Tavrel" "Tavrel" "$(value HKLM DisplayName)"
expect "version $TAVREL_VERSION" "${TAVREL_VERSION:?}" "$(value HKLM DisplayVersion)"
expect "publisher" "The Tavrel developers" "$(value HKLM Publisher)"
expect "its icon" '"C:\Program Files\Tavrel\Tavrel.exe",0' "$(value HKLM DisplayIcon)"
expect "how to uninstall, with the uninstall's own status" \
    '"C:\Program Files\Tavrel\Uninstall.exe" _?=C:\Program Files\Tavrel' "$(value HKLM UninstallString)"
expect "and silently" '"C:\Program Files\Tavrel\Uninstall.exe" /S _?=C:\Program Files\Tavrel' \
    "$(value HKLM QuietUninstallString)"
size=$(value HKLM EstimatedSize)
check "its size in KB ($size)" test $((size)) -ge $(($(stat -c %s "$tavrel") / 1024))
check "nothing for the user alone" test -z "$(value HKCU DisplayName)"

# Its size is what setup put there, whatever else the folder holds.
truncate -s 50M "$all_folder/unrelated.bin"
setup_line /S
expect "setup over the install succeeds" 0 $?
size=$(value HKLM EstimatedSize)
check "a large file beside it does not count ($size KB)" test $((size)) -lt 2048
rm "$all_folder/unrelated.bin"

# While the installed program runs, neither the uninstaller nor a new setup changes anything.
wine_run "C:\\Program Files\\Tavrel\\Tavrel.exe" >/dev/null 2>&1 &
app=$!
check "the installed program starts" wine_run "$probe_exe" wait
files >"$scratch/installed.txt"
quiet_uninstall HKLM
status=$?
check "the quiet uninstall while Tavrel runs says it failed (status $status)" test $status -eq 2
check "and removes nothing" diff "$scratch/installed.txt" <(files)
expect "the installed-apps entry stays" "Tavrel" "$(value HKLM DisplayName)"
refused "setup over a running Tavrel" /S
wine_run "$probe_exe" close
wait "$app"
check "Tavrel, closed, ends with status 0" test $? -eq 0

# One install at a time.
refused "an install for the user alone beside the one for all users" /S /CurrentUser
wine_run reg add "HKLM\\$uninstall_key" /v DisplayVersion /d 9.00 /f >/dev/null 2>&1
refused "$TAVREL_VERSION over 9.00" /S
setup_line /S /Downgrade
expect "$TAVREL_VERSION over 9.00 when asked for" 0 $?
expect "and listed as $TAVREL_VERSION" "$TAVREL_VERSION" "$(value HKLM DisplayVersion)"

setup_line '/S /D=C:\Program Files\Tools\Tavrel'
expect "setup into another folder under Program Files succeeds" 0 $?
check "Tavrel.exe is there" cmp -s "$tavrel" "$drive_c/Program Files/Tools/Tavrel/Tavrel.exe"
check "and no longer in the first folder" test ! -e "$all_folder"
expect "one entry, for the new folder" 'C:\Program Files\Tools\Tavrel' "$(value HKLM InstallLocation)"
check "one shortcut" test -f "$all_shortcut"

quiet_uninstall HKLM
expect "the quiet uninstall succeeds" 0 $?
check "the folder is gone, with the one setup made above it" wait_gone "$drive_c/Program Files/Tools"
check "the shortcut is gone" test ! -e "$all_shortcut"
check "the installed-apps entry is gone" test -z "$(value HKLM DisplayName)"
check "no file of it is left on drive C" diff "$scratch/before.txt" <(files)

# --- Folders outside Program Files, for all users: refused, nothing written, however named.
# (Wine has no junctions: its mklink /j fails. A Unix symbolic link is what it shows as a link.)
ln -s ../users/Public "$drive_c/Program Files/Public"
for folder in 'C:\Some Folder\Tavrel' 'C:\Program Files\..\Tavrel' \
    'C:\Program Files\..\users\Public\Tavrel' 'C:\Program Files\Public\Tavrel' \
    '\\?\C:\Program Files\..\Tavrel' 'C:\Program Files'; do
    refused "all users into $folder" "/S /AllUsers /D=$folder"
done
rm "$drive_c/Program Files/Public"

# --- For the current user alone: never under Program Files, whose programs are all users'.
for folder in 'C:\Program Files\Tavrel' 'C:\Program Files (x86)\Tavrel' \
    'C:\Program Files\Tools\..\Tavrel'; do
    refused "the user alone into $folder" "/S /CurrentUser /D=$folder"
done
has_key "HKCU\\$uninstall_parent"
check "(a new account has no installed-apps key)" test $? -ne 0
setup_line /S /CurrentUser
expect "a per-user setup succeeds" 0 $?
check "Tavrel.exe is under %LOCALAPPDATA%\\Programs" cmp -s "$tavrel" "$local_programs/Tavrel/Tavrel.exe"
check "a Start-menu shortcut for the user" test -f "$user_menu/Tavrel.lnk"
expect "listed for the user" "Tavrel" "$(value HKCU DisplayName)"
check "nothing under Program Files" test ! -e "$all_folder"
check "no shortcut for all users" test ! -e "$all_shortcut"
check "nothing in HKLM" test -z "$(value HKLM DisplayName)"
refused "an install for all users beside the one for the user" /S /AllUsers
# Naming no kind, setup upgrades the install there is, in its own kind.
setup_line /S
expect "setup naming no kind over the user's install succeeds" 0 $?
expect "and upgrades it, still for the user" "$local_programs/Tavrel" \
    "$(unix_path "$(value HKCU InstallLocation)")"
check "with nothing for all users" test -z "$(value HKLM DisplayName)"
check "nor under Program Files" test ! -e "$all_folder"
refused "the user's install moved under Program Files" '/S /D=C:\Program Files\Tools\Tavrel'
# And on its pages, taken as they come: Next on each (the kind, the folder, then Close once
# installed) until setup ends, the kind being that of the install there is. Next is pressed as a
# click does, only once enabled, and again only once its page has given way to the next: Enter
# sent at a pace goes wherever the focus is while a page gives way, and once ended setup with
# status 1, as its Cancel does.
wine_run "$setup" >/dev/null 2>&1 &
interactive=$!
pressed=()
for _ in 1 2 3 4 5 6; do
    button=$(wine_run "$probe_exe" next "Tavrel $TAVREL_VERSION Setup" | tr -d '\r') || break
    pressed+=("$button")
done
expect "the pages as they come install, pressed in turn" "Next > Install Close" "${pressed[*]}"
check "and setup ends" wait_until 60 eval '! kill -0 "$interactive" 2>/dev/null'
kill -0 "$interactive" 2>/dev/null && wineserver -k  # the setup, wherever it stands
wait "$interactive"
expect "and setup ends with status 0" 0 $?
expect "for the user still" "$local_programs/Tavrel" "$(unix_path "$(value HKCU InstallLocation)")"
check "with nothing for all users" test -z "$(value HKLM DisplayName)"
quiet_uninstall HKCU
expect "the quiet uninstall succeeds" 0 $?
check "the per-user folder is gone, with the Programs folder setup made" wait_gone "$local_programs"
check "the user's shortcut is gone" test ! -e "$user_menu/Tavrel.lnk"
check "the user's entry is gone" test -z "$(value HKCU DisplayName)"
has_key "HKCU\\$uninstall_parent"
check "and the installed-apps key setup made" test $? -ne 0
check "no file of it is left on drive C" diff "$scratch/before.txt" <(files)

# A Programs folder that was there before stays.
mkdir -p "$local_programs"
setup_line /S /CurrentUser && quiet_uninstall HKCU
expect "installed and removed for the user again" 0 $?
check "(its folder gone)" wait_gone "$local_programs/Tavrel"
check "the Programs folder that was there stays" test -d "$local_programs"
((failures == 0)) || { echo "What reg and winepath said on stderr:"; tail -n 20 "$scratch/wine-errors.log"; }
finish
