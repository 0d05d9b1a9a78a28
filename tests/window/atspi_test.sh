#!/usr/bin/env bash
# atspi_test.sh TAVREL: the real program with Qt's AT-SPI bridge on, in a private D-Bus session
# and X server, read by atspi_check.py as a screen reader would read it.
set -uo pipefail
tavrel=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" || -z "${TAVREL_IN_DBUS:-}" ]]; then
    TAVREL_IN_DBUS=1 exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
source "$here/../../tools/xvfb-session.sh"
start_xvfb || { echo "0 passed, 1 failed"; exit 1; }
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill $app $launcher 2>/dev/null; stop_xvfb' EXIT
sleep 0.5
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$tavrel" 2>/dev/null &
app=$!
/usr/bin/python3 "$here/atspi_check.py"
