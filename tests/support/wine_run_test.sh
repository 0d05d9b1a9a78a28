#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# wine_run_test.sh: tests/support/wine-run.sh against a stand-in for wine that answers as planned,
# so that each way a start can end is certain: a program of Wine's own whose process ended before it
# ran is started again, and nothing else is, least of all a program's own failure.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/checks.sh
source "$here/checks.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/prefix"
touch "$scratch/prefix/.windows-10"
export WINEPREFIX="$scratch/prefix"

# The stand-in: the session's first empty program succeeds; every other start takes the next
# outcome of $PLAN (one per line: "lost", start.exe's words for a process that ended before it
# ran; "missing", its words for a program that is not there; "status N", the program run and
# ending with status N) and counts itself in starts.
cat >"$scratch/bin/wine" <<'EOF'
#!/usr/bin/env bash
[[ "$*" == "cmd /c exit" ]] && exit 0
echo "$*" >>"$SCRATCH/starts"
outcome=$(sed -n "$(wc -l <"$SCRATCH/starts")p" <<<"$PLAN")
case $outcome in
lost | missing)
    printf 'Application could not be started, or no application associated with the specified file.\r\n'
    [[ $outcome == lost ]] && printf 'ShellExecuteEx failed: Internal error.\r\n\r\n'
    [[ $outcome == missing ]] && printf 'ShellExecuteEx failed: File not found.\r\n\r\n'
    exit 1 ;;
status*)
    printf 'ran %s\r\n' "$*"
    exit "${outcome#status }" ;;
esac
EOF
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/wineserver"
chmod +x "$scratch/bin/wine" "$scratch/bin/wineserver"
export PATH="$scratch/bin:$PATH" SCRATCH="$scratch"

# case: why it matters | program | the plan | starts wanted | status wanted | last line wanted
while IFS='|' read -r why program plan starts status output; do
    rm -f "$scratch/starts"
    got=$(PLAN=$(tr ',' '\n' <<<"$plan") "$here/wine-run.sh" "$program" /v x 2>"$scratch/stderr" |
        tr -d '\r')
    got_status=${PIPESTATUS[0]}
    expect "$why: starts" "$starts" "$(wc -l <"$scratch/starts")"
    expect "$why: status" "$status" "$got_status"
    expect "$why: output" "$output" "$(grep . <<<"$got" | tail -1)"
    if ((starts > 1)); then
        check "$why: says it started again" grep -q 'did not start' "$scratch/stderr"
    fi
done <<'EOF'
a tool that ran passes its output on|reg|status 0|1|0|ran reg /v x
its own failure is its answer, never run again|reg|status 1|1|1|ran reg /v x
a process lost before the tool ran is started again|reg|lost,status 0|2|0|ran reg /v x
and again, up to three starts|reg|lost,lost,status 3|3|3|ran reg /v x
the third loss is passed on as it is|reg|lost,lost,lost|3|1|ShellExecuteEx failed: Internal error.
a program that is not there is not looked for again|reg|missing,status 0|1|1|ShellExecuteEx failed: File not found.
a program named by its Linux path runs once, its output as it comes|/x/probe.exe|lost,status 0|1|1|ShellExecuteEx failed: Internal error.
and by its Windows path|C:\x\probe.exe|lost,status 0|1|1|ShellExecuteEx failed: Internal error.
EOF
finish
