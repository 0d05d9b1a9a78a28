# Sourced: start_xvfb starts a private X server on a free display and exports DISPLAY;
# stop_xvfb ends it. Used by the end-to-end test and the screenshot script.

start_xvfb() {  # start_xvfb [WIDTHxHEIGHTxDEPTH]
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
