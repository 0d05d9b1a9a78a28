#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wayland_test.sh TAVREL: the real program native on Wayland, in a headless Weston with its own
# D-Bus session and accessibility bus. No key can be typed there, so the boxes are filled and
# Calculate pressed through the accessibility interface, as the screen-reader test does.
set -uo pipefail
tavrel=$(realpath "$1")
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" || -z "${TAVREL_IN_DBUS:-}" ]]; then
    TAVREL_IN_DBUS=1 exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
# shellcheck source=tests/support/checks.sh
source "$here/../../support/checks.sh"
# shellcheck source=tests/support/xvfb-session.sh
source "$here/../../support/xvfb-session.sh"  # for area_ink
# shellcheck source=tests/support/layout.sh
source "$here/../../support/layout.sh"
app=
check "the layout is read" read_layout "${TAVREL_LAYOUT_DUMP:-$(dirname "$tavrel")/../tests/layout-dump}"
read -r client_w client_h <<<"$(awk '$1 == "client" { print int($2 / 15), int($3 / 15) }' <<<"$layout")"
read -r outline_x outline_y outline_w outline_h <<<"$(at Shape1)"

XDG_RUNTIME_DIR=$(mktemp -d) && chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-tavrel
unset DISPLAY
cd "$XDG_RUNTIME_DIR" || exit 1
# --debug lets weston-screenshooter take the output; the output is larger than the window and
# its frame, so that the shell places it whole. No animation: a window fading in as it is mapped
# (Weston's default) is a blend of its red and the desktop in a screenshot taken meanwhile.
printf '[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n' \
    >weston.ini
weston --config="$PWD/weston.ini" --backend=headless-backend.so --use-pixman --debug --idle-time=0 \
    --width=1280 --height=1024 --socket="$WAYLAND_DISPLAY" >weston.log 2>&1 &
weston=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $app $weston $launcher 2>/dev/null; wait; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for _ in $(seq 100); do [[ -S $WAYLAND_DISPLAY ]] && break; sleep 0.1; done
check "Weston runs headless" test -S "$WAYLAND_DISPLAY"
[[ -S $WAYLAND_DISPLAY ]] || { cat weston.log; finish; }

# The wayland platform alone: were it missing, Qt would stop instead of falling back.
QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$tavrel" 2>tavrel.log &
app=$!

# The client area is the largest pure black region of the output: map it to white, all else
# to black, and take the largest white component. Prints WxH+X+Y.
client_area() {
    convert "$1" -fill gray50 -opaque white -fill white -opaque black -fill black +opaque white \
        -define connected-components:verbose=true -define connected-components:area-threshold=10000 \
        -connected-components 4 null: 2>/dev/null |
        awk '/srgb\(255,255,255\)/ { if ($4 > best) { best = $4; box = $2 } } END { print box }'
}
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
shoot() {
    rm -f wayland-screenshot-*.png
    weston-screenshooter >/dev/null 2>&1
    mv wayland-screenshot-*.png "$1" 2>/dev/null
}

# Read first as a screen reader would: that also waits for the window to be there.
/usr/bin/python3 "$here/atspi_check.py" >atspi.log 2>&1
atspi=$?
cat atspi.log
check "on the accessibility bus, Calculate of 3 and 4 is heard as 'Area 12'" test "$atspi" = 0
check "still running natively on Wayland" kill -0 "$app"

shoot calculated.png
check "Weston took a screenshot" test -f calculated.png
area=$(client_area calculated.png)
check "the client area is ${client_w}x$client_h black (got ${area:-none})" \
    test "${area%%+*}" = "${client_w}x$client_h"
if [[ $area =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]]; then
    x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} middle=$((outline_y + outline_h / 2))
    check "the box outline is red" \
        test "$(pixel calculated.png $((x + outline_x + 1)) $((y + middle)))" = "$(srgb outline)"
    check "inside the outline is black" \
        test "$(pixel calculated.png $((x + outline_x + outline_w / 4)) $((y + middle)))" = "$(srgb background)"
    convert calculated.png -crop "${client_w}x$client_h+$x+$y" +repage window.png
    check "the area is drawn in lblArea" test "$(area_ink window.png)" -gt 0
fi
finish
