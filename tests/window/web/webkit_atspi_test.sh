#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# webkit_atspi_test.sh SITE: what a screen reader is given of the page in WebKit (WebKitGTK's web
# view, whose engine is Safari's), in a private D-Bus session with an accessibility bus of its
# own, read by webkit_atspi_check.py as Orca reads it.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/atspi-session.sh
source "$here/../../support/atspi-session.sh"
in_atspi_session "$@"
exec /usr/bin/python3 "$here/webkit_atspi_check.py" "$1"
