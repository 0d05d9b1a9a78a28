#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# no_display_test.sh TAVREL: started where no window can be shown (an ssh session, a cron job),
# Tavrel says in one line what is missing and ends with status 1: no abort, no core, no advice to
# reinstall.
set -u
tavrel=$1
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"
err=$(mktemp)
trap 'rm -f "$err"' EXIT

while IFS='|' read -r what environment expected; do
    # shellcheck disable=SC2086  # the environment is words in one string
    timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $environment "$tavrel" \
        >/dev/null 2>"$err"
    expect "$what: status 1" 1 $?
    expect "$what: one line" 1 "$(wc -l <"$err")"
    expect "$what: what is missing" "tavrel: $expected" "$(cat "$err")"
done <<'CASES'
no display at all||no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set
an X display that is not there|DISPLAY=:987|cannot show the window: the Qt platform plugin "xcb" failed (could not connect to display :987)
a platform that is not installed|QT_QPA_PLATFORM=nothing|cannot show the window: the Qt platform plugin "nothing" is not installed
CASES

finish
