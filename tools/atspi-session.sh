# Sourced by the scripts that read the window as a screen reader does, over AT-SPI:
#   in_atspi_session ARGS...  runs the calling script again inside a D-Bus session of its own
#                             (once), with the accessibility bus started and Qt's bridge on
#   read_area                 prints the area the result shows ("12"), read over that bus
in_atspi_session() {
    if [[ -z "${TAVREL_IN_ATSPI_SESSION:-}" ]]; then
        TAVREL_IN_ATSPI_SESSION=1 exec dbus-run-session -- bash "${BASH_SOURCE[1]}" "$@"
    fi
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    sleep 0.5
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
read_area() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/read_area.py"; }
