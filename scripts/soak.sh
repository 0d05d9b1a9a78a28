#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# soak.sh TAVREL [ACTIONS] [SEED]: a seeded storm of typing, pasting, Tab, Shift+Tab, Space,
# Enter, Escape and clicks on the real window under Xvfb, never on Exit. Afterwards the program
# must still be running, still answer a Calculate with the right area (read over the
# accessibility bus), and its resident memory must not have grown without bound. Prints
# "N passed, M failed".
#
# The script keeps a model of where the focus is (the window moves it by fixed rules), so that
# Space and Enter never land on Exit, and of how long each box's text is, so that no number can
# overflow (at most 18 characters a box: below 1E+18 each, 1E+36 as an area).
set -uo pipefail
tavrel=$1 actions=${2:-400} seed=${3:-1}
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=tests/support/atspi-session.sh
source "$here/../tests/support/atspi-session.sh"
in_atspi_session "$@"
# shellcheck source=tests/support/xvfb-session.sh
source "$here/../tests/support/xvfb-session.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../tests/support/checks.sh"
# shellcheck source=tests/support/layout.sh
source "$here/../tests/support/layout.sh"
RANDOM=$seed
# The window's table, from the layout-dump program of the same build (or TAVREL_LAYOUT_DUMP).
read_layout "${TAVREL_LAYOUT_DUMP:-$(dirname "$tavrel")/../tests/layout-dump}" ||
    { echo "no layout-dump: build with the tests, or set TAVREL_LAYOUT_DUMP"; echo "0 passed, 1 failed"; exit 1; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$app/status" 2>/dev/null || echo 0; }

start_xvfb || { echo "0 passed, 1 failed"; exit 1; }
trap stop_xvfb EXIT
"$tavrel" 2>/dev/null &
app=$!
win=$(tavrel_window)
check "the window appears" test -n "$win"
[[ -n "$win" ]] || finish
xdotool windowfocus --sync "$win"

# Focus order: 0 txtLength, 1 txtWidth, 2 Calculate, 3 Clear, 4 Exit. Centres in the window.
focus=0
len=(0 0)
centre=("$(centre txtLength)" "$(centre txtWidth)" "$(centre cmdCalculate)" "$(centre cmdClear)")
# Prompts, lblArea, inside the diagram, and the background near the window's far corner.
passive=("$(centre Label1)" "$(centre Label2)" "$(centre Label3)" "$(centre lblArea)"
         "$(centre Shape1)" "$(centre Label4)" "$(awk '$1 == "client" { print int($2 / 15) - 100, int($3 / 15) - 100 }' <<<"$layout")")

calculate() { focus=3; }                # area shown, focus to Clear
clear_all() { len=(0 0); focus=0; }    # boxes emptied, focus to the length box

samples=()
for ((i = 1; i <= actions; i++)); do
    case $((RANDOM % 10)) in
        0 | 1)  # type a few characters into a box
            chars="0123456789 .-,abc"
            n=$((1 + RANDOM % 4))
            if ((focus <= 1 && len[focus] + n <= 18)); then
                text=""
                for ((k = 0; k < n; k++)); do text+=${chars:$((RANDOM % ${#chars})):1}; done
                xdotool type --delay 1 -- "$text"
                len[focus]=$((len[focus] + n))
            fi ;;
        2)  # copy the box's text and paste it twice: the text doubles
            if ((focus <= 1 && len[focus] * 2 <= 18)); then
                xdotool key ctrl+a ctrl+c ctrl+v ctrl+v
                len[focus]=$((len[focus] * 2))
            fi ;;
        3) xdotool key Tab; focus=$(((focus + 1) % 5)) ;;
        4) xdotool key shift+Tab; focus=$(((focus + 4) % 5)) ;;
        5 | 6)  # Space or Enter on the focused control, never on Exit
            key=$([[ $((RANDOM % 2)) -eq 0 ]] && echo space || echo Return)
            case $focus in
                0 | 1) if [[ $key == space ]] && ((len[focus] < 18)); then
                           xdotool key space; len[focus]=$((len[focus] + 1))
                       elif [[ $key == Return ]]; then xdotool key Return; fi ;;
                2) xdotool key "$key"; calculate ;;
                3) xdotool key "$key"; clear_all ;;
                4) xdotool key Tab; focus=0 ;;
            esac ;;
        7) xdotool key Escape ;;
        8)  # click a box or one of the buttons other than Exit
            target=$((RANDOM % 4))
            read -r x y <<<"${centre[$target]}"
            xdotool mousemove --window "$win" "$x" "$y" click 1
            case $target in
                0 | 1) focus=$target ;;
                2) calculate ;;
                3) clear_all ;;
            esac ;;
        9)  # click something that takes no focus
            read -r x y <<<"${passive[$((RANDOM % ${#passive[@]}))]}"
            xdotool mousemove --window "$win" "$x" "$y" click 1 ;;
    esac
    if ((i % (actions / 10 > 0 ? actions / 10 : 1) == 0)); then
        kill -0 "$app" 2>/dev/null || break
        samples+=("$(rss_kb)")
    fi
done

check "still running after $actions actions" kill -0 "$app"
kill -0 "$app" 2>/dev/null || finish

# Still answering: Clear, then 6 by 7, Calculate; the area must be 42.
read -r x y <<<"$(centre cmdClear)"
xdotool mousemove --window "$win" "$x" "$y" click 1
xdotool type -- "6"; xdotool key Tab; xdotool type -- "7"; xdotool key Tab space
expect_soon "still answers Calculate: 6 by 7 is 42" "42" read_area

# Memory: after the first tenth of the storm, allow a little growth (caches), not a trend.
echo "resident memory every tenth of the storm (kB): ${samples[*]}"
if ((${#samples[@]} >= 2)); then
    base=${samples[0]} last=${samples[-1]}
    check "memory stayed bounded ($base kB -> $last kB)" test $((last - base)) -lt 20480
fi
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
finish
