#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# eval_statuses_test.sh TAVREL-EVAL MANPAGE PAGE: tavrel-eval's exit statuses are written once, in
# the manual page; docs/tavrel-eval.md's table must say the same of each, word for word, and the
# usage's summary must name the same statuses, no more, no fewer.
set -u
eval_bin=$1 manpage=$2 page=$3
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# "N meaning" a line, from the manual's EXIT STATUS: each ".TP" / ".B N" then its text lines.
from_manual=$(awk '/^\.SH/ { inside = ($0 == ".SH EXIT STATUS"); next }
    inside && /^\.TP/ { if (n != "") print n " " text; n = ""; text = ""; next }
    inside && /^\.B [0-9]+$/ { n = $2; next }
    inside && n != "" { text = text (text == "" ? "" : " ") $0 }
    END { if (n != "") print n " " text }' "$manpage")
# The same from the page's table under "## Exit status".
from_page=$(awk '/^## / { inside = ($0 == "## Exit status"); next }
    inside && /^\| [0-9]+ \|/ { sub(/^\| /, ""); sub(/ \|$/, ""); sub(/ \| /, " "); print }' "$page")
check "the manual lists the statuses" test "$(wc -l <<<"$from_manual")" -ge 3
expect "docs/tavrel-eval.md's statuses are the manual's" "$from_manual" "$from_page"

# The usage's "Exit status: 0 done, 1 ..." names each status once.
summary=$("$eval_bin" --help | sed -n '/^Exit status:/,$p' | tr '\n' ' ')
in_usage=$(grep -oE '(: |, )[0-9]+ ' <<<"$summary" | tr -dc '0-9\n' | sort -n)
expect "the usage names the manual's statuses" "$(cut -d' ' -f1 <<<"$from_manual" | sort -n)" \
    "$in_usage"
finish
