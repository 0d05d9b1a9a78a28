#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# atspi_test.sh TAVREL: the real program with Qt's AT-SPI bridge on, in a private D-Bus session
# and X server, read by atspi_check.py as a screen reader would read it.
set -uo pipefail
tavrel=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/atspi-session.sh
source "$here/../../support/atspi-session.sh"
in_atspi_session "$@"
# shellcheck source=tests/support/xvfb-session.sh
source "$here/../../support/xvfb-session.sh"
start_xvfb || { echo "0 passed, 1 failed"; exit 1; }
trap 'kill $app 2>/dev/null; stop_xvfb' EXIT
"$tavrel" 2>/dev/null &
app=$!
/usr/bin/python3 "$here/atspi_check.py"
