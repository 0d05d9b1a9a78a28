#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# harness_test.sh SCRATCH: the suite's own checks catch what they are for. The leftover-process
# check fails on a stray left in the tree, found by its arguments, by its working folder, and by a
# working folder deeper inside; and the private X server's display is read whole where Xvfb
# writes its digits and the line end apart (a reader of the first byte alone took ":1" for ":123").
set -uo pipefail
scratch=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/checks.sh
source "$here/checks.sh"
rm -rf "$scratch" && mkdir -p "$scratch/tree/sub/deeper" "$scratch/bin"
tree="$scratch/tree"

# plant FOLDER ARG...: a stray as a test would leave it, handed to init, its pid in $scratch/pid.
plant() {
    local folder=$1
    shift
    (cd "$folder" && setsid bash -c 'echo $$ >"$0"; exec "$@"' "$scratch/pid" "$@" \
        </dev/null >/dev/null 2>&1 &)
    wait_until 10 test -s "$scratch/pid"
}
touch "$tree/held-open"
while IFS='|' read -r what folder command; do
    rm -f "$scratch/pid"
    # shellcheck disable=SC2086  # the command is words in one string
    plant "$folder" $command
    pid=$(cat "$scratch/pid")
    said=$(TAVREL_STRAYS_WAIT=1 bash "$here/leftover_processes_test.sh" "$tree" 2>&1)
    status=$?
    check "a stray $what fails the leftover check" test "$status" -ne 0
    check "and is named by its pid" grep -q "^  $pid " <<<"$said"
    kill "$pid" 2>/dev/null
    wait_until 10 test ! -e "/proc/$pid"
done <<CASES
by its arguments|$scratch|tail -f $tree/held-open
in the tree|$tree|sleep 300
in a folder deeper inside|$tree/sub/deeper|sleep 300
CASES
expect "with every stray gone, the check passes" 0 \
    "$(TAVREL_STRAYS_WAIT=1 bash "$here/leftover_processes_test.sh" "$tree" >/dev/null 2>&1; echo $?)"

# An Xvfb that writes its display number's first digit, then the rest and the line end half a
# second later, as a busy machine may see it.
cat >"$scratch/bin/Xvfb" <<'FAKE'
#!/bin/sh
printf 1 >&3
sleep 0.5
printf '23\n' >&3
exec sleep 300
FAKE
chmod +x "$scratch/bin/Xvfb"
display=$(
    PATH="$scratch/bin:$PATH"
    # shellcheck source=tests/support/xvfb-session.sh
    source "$here/xvfb-session.sh"
    start_xvfb && echo "$DISPLAY"
    stop_xvfb
)
expect "the display read whole" ":123" "$display"
finish
