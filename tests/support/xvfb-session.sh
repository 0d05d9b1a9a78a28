# shellcheck shell=bash
# Sourced by the scripts that drive the real window:
#   start_xvfb [WxHxDEPTH]   starts a private X server on a free display and exports DISPLAY
#   stop_xvfb                ends it
#   tavrel_window            waits up to 20 s for Tavrel's window and prints its id
#   area_ink SCREENSHOT      spread of the grey levels inside lblArea in a screenshot of the
#                            window at 96 dpi: 0 while it is empty, more once an area is drawn
#                            (the layout read first: tests/support/layout.sh)

start_xvfb() {
    local screen=${1:-1024x768x24} fifo
    fifo=$(mktemp -u) && mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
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

area_ink() {
    local l t w h
    read -r l t w h <<<"$(at lblArea)"
    convert "$1" -crop "$((w - 6))x$((h - 6))+$((l + 3))+$((t + 3))" -colorspace Gray \
        -format '%[fx:standard_deviation*1000]' info: | cut -d. -f1
}
