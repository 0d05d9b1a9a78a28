#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# screenshot.sh TAVREL OUT.png [LENGTH WIDTH]: the window as a person sees it, under Xvfb, after
# typing LENGTH and WIDTH (default 12345 and 6789) and pressing Calculate. TAVREL may be the
# Windows program, Tavrel.exe: it then runs under Wine on a Wine desktop of its own, in which Wine
# draws the window's frame as Windows' classic theme would.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/xvfb-session.sh
source "$here/../tests/support/xvfb-session.sh"
tavrel=$1 out=$2 length=${3:-12345} width=${4:-6789}
start_xvfb 1600x1300x24
trap stop_xvfb EXIT
if [[ $tavrel == *.exe ]]; then
    tavrel=$(realpath "$tavrel")
    WINEPREFIX="$(dirname "$tavrel")/screenshot-prefix"
    export WINEPREFIX
    "$here/../tests/support/wine-run.sh" explorer /desktop=Tavrel,725x640 "$tavrel" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavrel - Wine desktop$' | head -1)
    sleep 5  # the window within comes some time after the desktop
    trap 'wineserver -k; stop_xvfb' EXIT
else
    "$tavrel" &
    app=$!
    window=$(tavrel_window)
fi
xdotool windowfocus "$window"
sleep 0.3
# A click on the bare background activates the window and moves no focus.
xdotool mousemove --window "$window" 600 500 click 1
sleep 0.3
xdotool type --delay 20 "$length"; xdotool key Tab
xdotool type --delay 20 "$width"; xdotool key Tab space
sleep 0.5
import -window "$window" "$out"
kill "$app"
echo "wrote $out"
