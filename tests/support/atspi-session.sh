# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the scripts that read the window as a screen reader does, over AT-SPI:
#   in_atspi_session ARGS...  runs the calling script again inside a D-Bus session of its own
#                             (once), with an accessibility bus of its own started and Qt's
#                             bridge on
#   read_area                 prints the area the result shows ("12"), read over that bus
in_atspi_session() {
    if [[ -z "${TAVREL_IN_ATSPI_SESSION:-}" ]]; then
        # A runtime folder of its own: the accessibility bus's socket lives there, and another
        # test's session running at the same time must not take its place.
        local runtime
        runtime=$(mktemp -d) && chmod 700 "$runtime"
        TAVREL_IN_ATSPI_SESSION=1 XDG_RUNTIME_DIR=$runtime \
            dbus-run-session -- bash "${BASH_SOURCE[1]}" "$@"
        local status=$?
        rm -rf "$runtime"
        exit "$status"
    fi
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/at-spi/bus ]] && break; sleep 0.1; done
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
read_area() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/read_area.py"; }
