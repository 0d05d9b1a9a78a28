#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# orca_test.sh TAVREL SCRATCH: what a blind user hears, from the real screen reader, Orca, in a
# private D-Bus session with its own accessibility bus, beside a user's own Orca
# (tests/support/orca-session.sh); Tavrel is driven with xdotool.
set -uo pipefail
tavrel=$1 scratch=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/orca-session.sh
source "$here/../../support/orca-session.sh"
[[ -n ${TAVREL_IN_ATSPI_SESSION:-} ]] || { rm -rf "$scratch" && mkdir -p "$scratch"; }
in_atspi_session "$@"
# What is heard is the table's: its captions and the title, from layout-dump.
# shellcheck source=tests/support/layout.sh
source "$here/../../support/layout.sh"
read_layout "$TAVREL_LAYOUT_DUMP" || { echo "no layout-dump (TAVREL_LAYOUT_DUMP)"; echo "0 passed, 1 failed"; exit 1; }
title=$(window_title) length=$(spoken_name txtLength) width=$(spoken_name txtWidth)
calculate=$(spoken_name cmdCalculate) clear=$(spoken_name cmdClear) exit_button=$(spoken_name cmdExit)
area=$(spoken_name lblArea)

start_xvfb 1280x1024x24 || { echo "0 passed, 1 failed"; exit 1; }
app=""
trap 'kill $app 2>/dev/null; stop_orca >/dev/null; stop_xvfb' EXIT
start_orca "$scratch"
"$tavrel" 2>/dev/null &
app=$!
window=$(tavrel_window)
xdotool windowactivate --sync "$window" 2>/dev/null
check "at start the title is heard" said_after 0 "$title frame."
check "and the length box by its prompt" said_after 0 "$length text."

# Calculate by the keyboard: the area is heard, then where the focus went, each once.
check "3 is typed" typed 3
check "Tab reaches the width box" heard Tab "$width text."
check "4 is typed" typed 4
check "Calculate is reached" heard Tab "$calculate push button."
before=$(mark)
xdotool key space
check "after Calculate the area is heard" said_after "$before" "notification $area 12."
check "and the focus on Clear" said_after "$before" "$clear push button."
expect "the area once" 1 "$(times_after "$before" "notification $area 12.")"
expect "the focus once" 1 "$(times_after "$before" "$clear push button.")"
check "the area before the focus" test "$(line_after "$before" "notification $area 12.")" -lt \
    "$(line_after "$before" "$clear push button.")"

# A review of the screen (Orca's keypad: 7 and 9 the line above and below, 6 the next word)
# upwards from the buttons: the area on its prompt's line,
# said once after it, and each prompt before its box.
check "review: the area after its prompt, once" heard KP_Home "$area 12"
check "review: the width's prompt, then its box" heard KP_Home "$width 4"
check "review: the length's prompt, then its box" heard KP_Home "$length 3"
check "review: down to the width" heard KP_Page_Up "$width 4"
check "review: down to the area" heard KP_Page_Up "$area 12"
check "review: on the area" heard KP_Right "12"
check "the area's object: its prompt, its value, its kind" heard Insert+KP_Begin "$area 12 label."
# The announcer is hidden once it has spoken: a review built anew (left and entered again) has
# the length's line on top, not an old "Area 12".
check "review: no old announcement on top" \
    until_heard "KP_Subtract KP_Subtract Insert+KP_Home" "$length 3" 30

# Clear: that the window is empty, and that the focus is back in the length box.
before=$(mark)
xdotool key space
check "after Clear the empty window is heard" said_after "$before" "notification Cleared."
check "and the focus back in the length box" said_after "$before" "$length text."
expect "each once" "1 1" "$(times_after "$before" "notification Cleared.") $(times_after "$before" "$length text.")"

# A box's number is read whole when the focus comes to it, however long.
check "4 is typed again" typed 4
box_tabs=$(mark)
check "Tab reaches the width box again" heard Tab "$width text."
check "1E30 is typed" typed 1E30
check "Shift+Tab into the length box reads its 4" heard shift+Tab "4 selected."
check "Tab into the width box reads its 1E30 whole" heard Tab "1E30 selected."

# The selection the boxes make and drop on their own as the focus comes and goes is no news.
expect "no selection said on the way" "0 0" "$(times_after "$box_tabs" "selected") $(times_after "$box_tabs" "Text unselected.")"

# An overflow: its message is read whole, and the area is not announced. (Tab selects a box's
# text, so typing replaces it.)
# Each step waits for what Orca says of the focus: keys typed before it has taken the focus
# event in would be read in the box that had the focus.
check "Shift+Tab back to the length box" heard shift+Tab "4 selected."
check "1E+20 is typed" typed 1E+20
check "Tab on to the width box" heard Tab "1E30 selected."
check "1E+20 is typed again" typed 1E+20
check "Calculate is reached again" heard Tab "$calculate push button."
before=$(mark)
check "an overflow's message is heard" heard space "The area is too large."
expect "with no area announced" 0 "$(tail -n +$((before + 1)) "$spoken" | grep -c "^notification $area")"
check "the focus comes back to Calculate" heard Return "$calculate push button."

# Exit: the program ends, with status 0.
check "Tab reaches Clear" heard Tab "$clear push button."
check "Exit is reached" heard Tab "$exit_button push button."
xdotool key space
check "Exit ends the program" wait_until 20 sh -c "! kill -0 $app 2>/dev/null"
wait "$app"
expect "with status 0" 0 $?
app=""

expect "nothing heard says the area's prompt twice" 0 "$(grep -c "$area $area" "$spoken")"
stop_orca

if ((failures > 0)); then
    echo "What Orca said:"
    sed 's/^/  /' "$spoken"
fi
finish
