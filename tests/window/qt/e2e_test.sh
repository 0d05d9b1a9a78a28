#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# The real program in a real X server: typed into with xdotool, looked at in screenshots, its area
# read over the accessibility bus, and ended by its Exit button, which must leave status 0.
set -uo pipefail
tavrel=$1 out=${2:-.}
# shellcheck source=tests/support/atspi-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/atspi-session.sh"
in_atspi_session "$@"
# shellcheck source=tests/support/xvfb-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb-session.sh"
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
# shellcheck source=tests/support/layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/layout.sh"
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
check "the layout is read" read_layout "${TAVREL_LAYOUT_DUMP:-$(dirname "$tavrel")/../tests/layout-dump}"
read -r outline_x outline_y outline_w outline_h <<<"$(at Shape1)"

start_xvfb || exit 1
trap stop_xvfb EXIT
"$tavrel" 2>"$out/e2e-stderr.txt" &
app=$!
window=$(tavrel_window)
check "the window appears" test -n "$window"
[[ -n "$window" ]] || finish
xdotool windowfocus --sync "$window"

import -window "$window" "$out/e2e-start.png"
check "the area starts empty" test "$(area_ink "$out/e2e-start.png")" -eq 0

xdotool type --delay 30 "3"; xdotool key Tab
xdotool type --delay 30 "4"; xdotool key Tab space
expect_soon "the area is 12" "12" read_area
import -window "$window" "$out/e2e-calculated.png"
check "Calculate drew the area" test "$(area_ink "$out/e2e-calculated.png")" -gt 0
middle=$((outline_y + outline_h / 2))
check "the box outline is red" \
    test "$(pixel "$out/e2e-calculated.png" $((outline_x + 1)) $middle)" = "$(srgb outline)"
check "inside the outline is black" \
    test "$(pixel "$out/e2e-calculated.png" $((outline_x + outline_w / 4)) $middle)" = "$(srgb background)"
check "still running" kill -0 "$app"

# Ctrl+C copies the area as shown, the focus staying on Clear, where Calculate left it.
xdotool key ctrl+c
expect_soon "Ctrl+C puts the area on the clipboard" "12" xclip -o -selection clipboard

# The result's menu, opened and closed, leaves the focus on Clear, where Calculate left it: Tab
# then goes to Exit, and Space presses it.
check "the result's menu opens and closes" menu_round_trip "$window" "$app" "$(centre lblArea)"
xdotool key Tab space
status=timeout
# shellcheck disable=SC2016  # eval expands $app at each try
if wait_until 10 eval '! kill -0 "$app" 2>/dev/null'; then
    wait "$app"
    status=$?
else
    kill "$app"
fi
check "Exit ended the program with status 0 (got $status)" test "$status" = 0

# In German the area, and what Ctrl+C copies, has a decimal comma.
LC_ALL=de_DE.UTF-8 "$tavrel" 2>/dev/null &
german=$!
window=$(tavrel_window)
if [[ -n $window ]]; then
    xdotool windowfocus --sync "$window"
    xdotool type --delay 30 "2.5"; xdotool key Tab
    xdotool type --delay 30 "3"; xdotool key Tab space
    expect_soon "in German 2.5 by 3 is 7,5" "7,5" read_area
    xdotool key ctrl+c
    expect_soon "Ctrl+C in German puts 7,5 on the clipboard" "7,5" xclip -o -selection clipboard
else
    check "the German window appears" false
fi
kill "$german" 2>/dev/null; wait "$german" 2>/dev/null

# A screenshot of the window once it has stayed the same for 0.6 s, longer than a text box's
# caret takes to blink: the keys sent before have been handled, and the caret is not in a box.
settled_shot() {
    local same=0 next="${2%.png}-next.png" _
    import -window "$1" "$2"
    for _ in $(seq 100); do
        sleep 0.2
        import -window "$1" "$next"
        if [[ $(compare -metric AE "$2" "$next" null: 2>&1) == 0 ]]; then
            ((++same >= 3)) && { rm -f "$next"; return 0; }
        else
            same=0
            mv "$next" "$2"
        fi
    done
    return 1
}

# Words on the command line change nothing, not even Qt's own options: the window looks the same
# with and without them, focus moved off the blinking caret to Calculate.
shot_with_arguments() {
    local shot=$1; shift
    "$tavrel" "$@" 2>/dev/null &
    local pid=$! window
    window=$(tavrel_window)
    check "the window appears for $(basename "$shot")" test -n "$window"
    if [[ -n $window ]]; then
        xdotool windowfocus --sync "$window"
        xdotool key Tab Tab
        check "the window settles for $(basename "$shot")" settled_shot "$window" "$shot"
    fi
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
}
printf 'QLineEdit { background: yellow; } * { color: blue; }\n' >"$out/e2e-style.qss"
shot_with_arguments "$out/e2e-plain.png"
shot_with_arguments "$out/e2e-arguments.png" -stylesheet "$out/e2e-style.qss" -reverse \
    -style windows -qwindowtitle Other -qwindowgeometry 300x200+0+0
check "both windows were shot" test -f "$out/e2e-plain.png" -a -f "$out/e2e-arguments.png"
differing=$(compare -metric AE "$out/e2e-plain.png" "$out/e2e-arguments.png" null: 2>&1)
check "Qt's options change nothing ($differing pixels differ)" test "$differing" = 0
finish
