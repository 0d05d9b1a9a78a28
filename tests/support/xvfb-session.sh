# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the scripts that drive the real window:
#   start_xvfb [WxHxDEPTH]   starts a private X server on a free display and exports DISPLAY
#   stop_xvfb                ends it
#   tavrel_window            waits up to 20 s for Tavrel's window and prints its id
#   menu_round_trip WINDOW PID "X Y" opens a menu by a right click at X,Y and closes it by Escape
#   area_ink SCREENSHOT      spread of the grey levels inside lblArea in a screenshot of the
#                            window at 96 dpi: 0 while it is empty, more once an area is drawn
#                            (the layout read first: tests/support/layout.sh)

start_xvfb() {
    local screen=${1:-1024x768x24} fifo
    fifo=$(mktemp -u) && mkfifo "$fifo"
    # -noreset: by default the server resets whenever its last client leaves, and a client that
    # connects during the reset (the next program started right after one ended, on a busy
    # machine) is refused.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || { rm -f "$fifo"; echo "Xvfb did not start" >&2; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
}

stop_xvfb() {
    [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}

tavrel_window() {
    timeout 20 xdotool search --sync --onlyvisible --name '^Area of a Tavrel$' | head -1
}

# menu_round_trip WINDOW PID "X Y": a right click at X,Y of WINDOW, the menu it opens waited for
# (a second window of process PID on screen), then Escape and the menu waited away. Fails if
# either never happens.
windows_shown() { # windows_shown PID -ge|-eq N
    local count
    count=$(xdotool search --onlyvisible --pid "$1" | wc -l)
    test "$count" "$2" "$3"
}
menu_round_trip() {
    local x y
    read -r x y <<<"$3"
    xdotool mousemove --window "$1" "$x" "$y" click 3 && wait_until 10 windows_shown "$2" -ge 2 &&
        xdotool key Escape && wait_until 10 windows_shown "$2" -eq 1
}

area_ink() {
    local l t w h
    read -r l t w h <<<"$(at lblArea)"
    convert "$1" -crop "$((w - 6))x$((h - 6))+$((l + 3))+$((t + 3))" -colorspace Gray \
        -format '%[fx:standard_deviation*1000]' info: | cut -d. -f1
}
