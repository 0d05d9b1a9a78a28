#!/usr/bin/env bash
# screenshot.sh TAVREL OUT.png [LENGTH WIDTH]: the window as a person sees it, under Xvfb, after
# typing LENGTH and WIDTH (default 12345 and 6789) and pressing Calculate.
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/xvfb-session.sh"
tavrel=$1 out=$2 length=${3:-12345} width=${4:-6789}
start_xvfb 1600x1300x24
trap stop_xvfb EXIT
"$tavrel" &
app=$!
window=$(tavrel_window)
xdotool windowfocus --sync "$window"
xdotool type --delay 20 "$length"; xdotool key Tab
xdotool type --delay 20 "$width"; xdotool key Tab space
sleep 0.5
import -window "$window" "$out"
kill "$app"
echo "wrote $out"
