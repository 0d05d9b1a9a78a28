#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# e2e_test.sh TAVREL.EXE PROBE.EXE SCRATCH [DPI]: the Windows program under Wine on a private X
# server, in a Wine prefix of its own at DPI (96 unless given). Typed into with xdotool; read from
# outside through the Win32 API by the probe; looked at in screenshots.
set -uo pipefail
tavrel=$1 probe_exe=$2 scratch=$3 dpi=${4:-96}
# shellcheck source=tests/support/wine-test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/wine-test.sh"
# shellcheck source=tests/support/layout.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/layout.sh"
use_scratch "$scratch"
probe() { wine_run "$probe_exe" "$@"; }
# A length at 96 dpi in pixels, at the test's DPI: rounded half away from zero, as MulDiv does.
px() { echo $((($1 * dpi + 48) / 96)); }
# The focus moves asynchronously after a key: wait up to 2 s for it to arrive.
focus_is() {
    local seen
    for _ in $(seq 10); do
        seen=$(probe focus)
        [[ $seen == "$1" ]] && return 0
        sleep 0.2
    done
    printf '  expected focus on %s, found %s\n' "$1" "$seen"
    false
}
keys() { xdotool key --delay 60 "$@"; }
# Keys whose effect is that nothing happens are followed by this: Tab and back, each waited
# for, so that every key before has been handled when the test looks (X delivers them in order).
handled() {
    local here
    here=$(probe focus)
    keys Tab
    wait_until 10 eval '[[ $(probe focus) != "$here" ]]' || return 1
    keys shift+Tab
    focus_is "$here"
}
# Presses Calculate and waits until it has run: the result rewritten (it holds a mark till then),
# or a message box shown. A probe that fails tells nothing, and is asked again.
ran() {
    local seen
    seen=$(probe text lblArea) || return 1
    [[ $seen != "(waiting)" ]] || probe focus | grep -qx message
}
calculate() {
    probe set txtLength "$1"; probe set txtWidth "$2"; probe set lblArea "(waiting)"
    probe click cmdCalculate
    wait_until 10 ran
}
# Presses Enter in Tavrel's message box, as a user answers it.
answer_message() {
    local box
    box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrel$' | head -1)
    [[ -n $box ]] && xdotool windowfocus --sync "$box" && keys Return &&
        wait_until 10 eval '! probe focus | grep -qx message' 
}

# The X server first: the Wine session that the first program starts keeps the display it found.
start_xvfb 1600x1200x24 || exit 1
app=
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null
    wineserver -k 2>/dev/null
    stop_xvfb
}
trap cleanup EXIT
if [[ $dpi != 96 ]]; then
    wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
fi
# Starts Tavrel.exe and waits for its window while the program runs: a Wine session started
# afresh (after the server is ended for a new locale) may take longer than the probe's 20 s on a
# busy machine. If the window never comes, says what there is to know: whether the program still
# runs, what it wrote, and which windows and Wine processes there are.
start_tavrel() {
    wine_run "$tavrel" >"$scratch/tavrel.log" 2>&1 &
    app=$!
    local deadline=$((SECONDS + 180))
    until probe wait 2>/dev/null; do
        if ! kill -0 "$app" 2>/dev/null || ((SECONDS >= deadline)); then
            if kill -0 "$app" 2>/dev/null; then echo "  Tavrel.exe runs, without its window"
            else echo "  Tavrel.exe ended before its window appeared"; fi
            sed 's/^/  its output: /' "$scratch/tavrel.log"
            xdotool search --name . getwindowname %@ 2>/dev/null | sed 's/^/  a window: /'
            pgrep -af 'wine|\.exe' | sed 's/^/  a process: /'
            return 1
        fi
    done
}
# Starts it, or ends the test: without the window, every later step would fail for that alone.
start_or_end() {
    local before=$failures
    check "$1" start_tavrel
    ((failures == before)) || finish
}
start_or_end "the window appears"
window=$(tavrel_window)
# The window must hold the X focus before it can be typed into.
take_focus() { xdotool windowfocus --sync "$window"; }
take_focus

# Places: every control where the table puts it at this DPI, each prompt at its place, sized to
# its caption and clear of the box beside it. The table from the probe, the places seen through
# the Win32 API.
check "the table is read" read_layout probe table
seen=$(probe layout)
# (Wine answers GetDpiForWindow with 96 from another process, so the sizes are the measure.)
read -r _ client_x client_y client_w client_h _ <<<"$(head -1 <<<"$seen")"
read -r _ table_w table_h <<<"$(grep '^client ' <<<"$layout")"
expect "client area at $dpi dpi" "$(((table_w * dpi + 720) / 1440)) $(((table_h * dpi + 720) / 1440))" \
    "$client_w $client_h"
while read -r name kind _; do
    [[ $kind =~ ^(prompt|result|box|button)$ ]] || continue
    actual=$(grep "^$name " <<<"$seen")
    read -r left top width height <<<"$(at "$name" "$dpi")"
    case $kind in
        prompt)
            read -r _ c l t w h <<<"$actual"
            edge=$(room "$name" "$dpi")
            expect "$name is a static at its place" "Static $left $top" "$c $l $t"
            check "$name is sized to its caption ($w x $h)" test "$w" -gt 0 -a "$h" -gt 0
            check "$name ends before $edge (at $((l + w)))" test $((l + w)) -lt "$edge"
            ;;
        *)
            class=$(case $kind in result) echo Static ;; box) echo Edit ;; *) echo Button ;; esac)
            expect "$name" "$name $class $left $top $width $height" "$actual"
            ;;
    esac
done <<<"$layout"

# The outline: the pixels across its middle, as letters (R red, . black, ? anything else).
shot() { import -window root "$scratch/$1.png"; }
pixels() {  # pixels SHOT X Y WIDTH HEIGHT, in the client area
    convert "$scratch/$1.png" -crop "$4x$5+$((client_x + $2))+$((client_y + $3))" -depth 8 txt:- |
        awk -v red="$(hex outline)" -v black="$(hex background)" \
            'NR > 1 { printf "%s", ($3 == red) ? "R" : ($3 == black) ? "." : "?" }'
}
run() { printf "%${2}s" '' | tr ' ' "$1"; }  # run LETTER COUNT
shot start
line=$(( $(px 2) > 2 ? $(px 2) : 2 ))
read -r left top width height <<<"$(at Shape1 "$dpi")"
right=$((left + width)) bottom=$((top + height))
expect "outline across, $line pixels a side" \
    ".$(run R "$line")$(run . $((right - left - 2 * line)))$(run R "$line")." \
    "$(pixels start $((left - 1)) $(((top + bottom) / 2)) $((right - left + 2)) 1)"
expect "outline down, $line pixels a side" \
    ".$(run R "$line")$(run . $((bottom - top - 2 * line)))$(run R "$line")." \
    "$(pixels start $(((left + right) / 2)) $((top - 1)) 1 $((bottom - top + 2)))"

# The prompts: red text on the window's black.
while read -r name _ l t w h; do
    colours=$(convert "$scratch/start.png" -crop "${w}x$h+$((client_x + l))+$((client_y + t))" \
        -format %c histogram:info:)
    check "$name is red on black" grep -q "$(hex prompts)" <<<"$colours"
    check "$name's background is black" grep -q "$(hex background)" <<<"$colours"
done < <(grep '^Label' <<<"$seen")

# The keyboard: typing goes into the length box; Tab, Space and Enter give the rhythm of
# Calculate and Clear.
check "the focus starts in txtLength" focus_is txtLength
xdotool type --delay 60 "3"; keys Tab; xdotool type --delay 60 "4"; keys Tab
check "Tab reaches Calculate" focus_is cmdCalculate
keys space
expect "Space on Calculate: 3 x 4" "12" "$(probe text lblArea)"
check "after Calculate the focus is on Clear" focus_is cmdClear
read -r _ _ clear_x clear_y clear_w clear_h <<<"$(grep '^cmdClear ' <<<"$seen")"
clear_button() { import -window root -crop "${clear_w}x$clear_h+$((client_x + clear_x))+$((client_y + clear_y))" "$scratch/$1.png"; }
clear_button clear-focused
keys Return
expect "Enter on Clear empties the window" "||" "$(probe text txtLength)|$(probe text txtWidth)|$(probe text lblArea)"
check "after Clear the focus is in txtLength" focus_is txtLength
clear_button clear-unfocused
check "a focused button shows the focus cue" test "$(compare -metric AE "$scratch/clear-focused.png" \
    "$scratch/clear-unfocused.png" null: 2>&1)" != 0

xdotool type --delay 60 "3"; keys Tab; xdotool type --delay 60 "4"
keys Return Escape
check "Enter and Escape in txtWidth leave the focus there" handled
keys shift+Tab
check "Shift+Tab goes back to txtLength" focus_is txtLength
keys Return Escape
check "the keys were handled" handled
expect "Enter and Escape in the boxes press nothing" "" "$(probe text lblArea)"

# Enter held down on Calculate for a second: the X server repeats the key, and the repeats, which
# reach Clear once Calculate has moved the focus there, press nothing.
probe set txtLength 2; probe set txtWidth 3
keys Tab Tab
check "Tab from txtLength reaches Calculate" focus_is cmdCalculate
xdotool keydown Return; sleep 1; xdotool keyup Return  # held for a second: the user's action
check "the repeats were handled" handled
expect "holding Enter on Calculate leaves the area shown" "6" "$(probe text lblArea)"
keys Return
expect_soon "a new Enter on Clear clears" "" probe text lblArea

for expected in txtWidth cmdCalculate cmdClear cmdExit txtLength; do
    keys Tab
    check "Tab comes to $expected" focus_is "$expected"
done
for expected in cmdExit cmdClear cmdCalculate txtWidth txtLength; do
    keys shift+Tab
    check "Shift+Tab comes to $expected" focus_is "$expected"
done
keys Tab Tab Escape
check "Escape was handled" handled
expect "Escape on a button presses nothing" "" "$(probe text lblArea)"
keys shift+Tab shift+Tab
check "back in txtLength" focus_is txtLength

# Clicks on a prompt, the result, the outline and the bare background move nothing.
read -r _ shape_y _ shape_h <<<"$(at Shape1 "$dpi")"
for point in "$(centre Label1 "$dpi")" "$(centre lblArea "$dpi")" "$((left + 1)) $((shape_y + shape_h / 2))" \
    "$(centre Shape1 "$dpi")" "$((client_w - $(px 100))) $((client_h - $(px 100)))"; do
    read -r x y <<<"$point"
    xdotool mousemove $((client_x + x)) $((client_y + y))
    xdotool click 1
    check "a click at $x,$y was handled" handled
    check "and left the focus in txtLength" focus_is txtLength
done
expect "and runs nothing" "" "$(probe text lblArea)"

# The values: the commands' rules, through the real window.
# A wrong area says what else the window held then, and the probe's status: once, under load, the
# area of -2 x 0 read empty.
while IFS='|' read -r length width area; do
    calculate "$length" "$width"
    status=0
    got=$(probe text lblArea) || status=$?
    expect "$length x $width" "$area" "$got"
    [[ $got == "$area" ]] || echo "  the probe ended $status; then the length box held" \
        "'$(probe text txtLength)', the width box '$(probe text txtWidth)', the focus $(probe focus)"
done <<'EOF'
2.5|3|7.5
12345|6789|8.381021E+07
-2|0|0
abc|5|0
3 cm|2 cm|6
&HFFFF|&O17|-15
1.1|1.1|1.21
EOF

# What a screen reader gets (MSAA, which Narrator and NVDA read through UI Automation's proxies):
# each box named by the prompt made just before it, the buttons by their captions (the table's),
# the result by its text.
calculate 3 4
for control in txtLength txtWidth cmdCalculate cmdClear cmdExit; do
    expect "a screen reader names $control \"$(spoken_name "$control")\"" "$(spoken_name "$control")" \
        "$(probe name "$control")"
done
expect "a screen reader names lblArea by its text" 12 "$(probe name lblArea)"

# A pasted 40,000-character text is read whole: the edit control's own limit is 30,000.
take_focus
check "the clipboard holds the long text" probe clipboard 39999 5
keys Tab Tab  # from Clear, where Calculate left the focus, past Exit
check "focus in txtLength to paste" focus_is txtLength
keys ctrl+v
expect_soon "40,000 characters pasted" "40000" probe length txtLength
probe set txtWidth 2
probe set lblArea "(waiting)"
probe click cmdCalculate
wait_until 10 ran
expect "the long text reads as 5" "10" "$(probe text lblArea)"

# Overflow: the message box, then the window as it was, the focus on Calculate.
calculate 3 4
take_focus
keys shift+Tab
probe set txtLength 1E400
check "focus on Calculate" focus_is cmdCalculate
keys space
expect "the length's overflow is told" "Tavrel|The length is too large." "$(probe message)"
answer_message
take_focus
check "after the message the focus is back on Calculate" focus_is cmdCalculate
expect "and the area as it was" "12" "$(probe text lblArea)"
while IFS='|' read -r length width message; do
    probe set txtLength "$length"
    probe set txtWidth "$width"
    probe click cmdCalculate
    expect "$length x $width is told" "Tavrel|$message" "$(probe message)"
    answer_message
    expect "and changes nothing" "12" "$(probe text lblArea)"
done <<'EOF'
3|1E400|The width is too large.
1E+20|1E+20|The area is too large.
EOF
take_focus

# The widest areas fit whole: the pixels they change inside lblArea's frame keep one clear
# pixel from it all round.
read -r inner_x inner_y inner_w inner_h <<<"$(probe inner lblArea)"
probe click cmdClear
expect_soon "Clear empties the area" "" probe text lblArea
import -window root -crop "${inner_w}x${inner_h}+$inner_x+$inner_y" "$scratch/area-empty.png"
for text in -3.402823E+38 -8.888888E+28 -0.0008888888 -4.444444E-24 -1.401298E-45; do
    calculate "$text" 1
    status=0
    got=$(probe text lblArea) || status=$?
    expect "the area $text" "$text" "$got"
    [[ $got == "$text" ]] || echo "  the probe ended $status; then the length box held" \
        "'$(probe text txtLength)', the width box '$(probe text txtWidth)', the area" \
        "'$(probe text lblArea)', the focus $(probe focus)"
    import -window root -crop "${inner_w}x${inner_h}+$inner_x+$inner_y" "$scratch/area.png"
    ink=$(convert "$scratch/area-empty.png" "$scratch/area.png" -compose difference -composite \
        -threshold 0 -format '%@' info:)
    if [[ $ink =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
        w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
        check "$text fits whole in ${inner_w}x$inner_h (ink $ink)" \
            test "$x" -ge 1 -a "$y" -ge 1 -a $((x + w)) -le $((inner_w - 1)) -a $((y + h)) -le $((inner_h - 1))
    else
        check "$text is drawn (ink $ink)" false
    fi
done

# Waits up to 10 s for the program to end by itself, and leaves its exit status in $ended
# ("timeout" if it did not end). Not in a subshell: only this shell can wait for the program.
wait_for_end() {
    ended=timeout
    # shellcheck disable=SC2016  # eval expands $app at each try
    if wait_until 10 eval '! kill -0 "$app" 2>/dev/null'; then
        wait "$app"
        ended=$?
    fi
    app=
}

# Exit ends the program at once, with status 0, whatever the boxes hold.
probe set txtLength 3
probe click cmdExit
wait_for_end
expect "Exit ended the program with status 0" 0 "$ended"

# Closing through the frame ends it the same way.
start_or_end "the window appears again"
probe set txtLength 3
probe close
wait_for_end
expect "closing the frame ended the program with status 0" 0 "$ended"

# The user's decimal separator, from Windows' locale settings: Wine takes them from LANG.
if [[ $dpi == 96 ]]; then
    wineserver -k
    export LOCPATH="$scratch/locale" LANG=de_DE.UTF-8
    mkdir -p "$LOCPATH" && localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" 2>/dev/null
    start_or_end "the German window appears"
    calculate 2.5 3
    expect "a German area has a decimal comma" "7,5" "$(probe text lblArea)"
    # Ctrl+C copies it as shown, the focus left where it is (on Clear, after Calculate).
    window=$(tavrel_window)
    take_focus
    probe clipboard 0 before
    keys ctrl+c
    expect_soon "Ctrl+C puts the German area on the clipboard" "7,5" probe paste
    check "and leaves the focus on Clear" focus_is cmdClear
    calculate "$(probe text lblArea)" 3
    expect "which is not read back" "21" "$(probe text lblArea)"
fi
finish
