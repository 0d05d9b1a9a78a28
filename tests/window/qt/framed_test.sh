#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# The real program framed by a real window manager (Openbox) on small screens, at scales that
# make them smaller still: the whole window, title bar and borders included, comes to lie on the
# screen once the window manager has framed it.
set -uo pipefail
tavrel=$1 out=${2:-.}
# shellcheck source=tests/support/xvfb-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb-session.sh"
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
# shellcheck source=tests/support/layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/layout.sh"
check "the layout is read" read_layout "$(dirname "$tavrel")/../tests/layout-dump"

# Whether WINDOW's frame lies within a WIDTH x HEIGHT screen; prints where it is to the log.
frame_on_screen() {
    local X Y WIDTH HEIGHT left right top bottom
    # xwininfo's absolute corner (xdotool's counts a reparented window's offset twice).
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF}
        /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
        END {print x, y, w, h}')
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    [[ -n ${bottom:-} ]] || return 1
    echo "client ${WIDTH}x${HEIGHT}+${X}+${Y}, frame $left $right $top $bottom" >"$out/framed-last.txt"
    ((X - left >= 0 && Y - top >= 0 && X + WIDTH + right <= $2 && Y + HEIGHT + bottom <= $3))
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

for case in "1366x768 QT_SCALE_FACTOR=2" "1366x768 QT_SCALE_FACTOR=3" "1024x768 QT_FONT_DPI=144" \
    "1024x768 QT_SCALE_FACTOR=1"; do
    read -r size setting <<<"$case"
    start_xvfb "${size}x24" || { check "$case: Xvfb starts" false; continue; }
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    check "$case: Openbox runs" wait_until 20 wm_ready
    env "$setting" "$tavrel" 2>>"$out/framed-stderr.txt" &
    app=$!
    window=$(tavrel_window)
    check "$case: the window appears" test -n "$window"
    if [[ -n $window ]]; then
        check "$case: the frame lies on the screen" \
            wait_until 20 frame_on_screen "$window" "${size%x*}" "${size#*x}"
        cat "$out/framed-last.txt" 2>/dev/null
        import -window root "$out/framed-${size}-${setting}.png"
    fi
    # Under a window manager too, the result's menu hands the focus back: after Calculate it is
    # on Clear, and Tab, Space presses Exit.
    if [[ -n $window && $setting == QT_SCALE_FACTOR=1 ]]; then
        xdotool windowactivate --sync "$window"
        xdotool type 3 && xdotool key Tab && xdotool type 4 && xdotool key Tab space
        check "$case: the result's menu opens and closes" menu_round_trip "$window" "$app" "$(centre lblArea)"
        xdotool key Tab space
        # shellcheck disable=SC2016  # eval expands $app at each try
        check "$case: then Tab, Space is Exit" wait_until 20 eval '! kill -0 "$app" 2>/dev/null'
    fi
    kill "$app" "$wm" 2>/dev/null
    wait "$app" "$wm" 2>/dev/null
    stop_xvfb
done
finish
