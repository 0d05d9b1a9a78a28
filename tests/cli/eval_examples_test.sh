#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# eval_examples_test.sh TAVREL-EVAL PAGE: every example of tavrel-eval in docs/tavrel-eval.md, run as
# written, answers what its comment says ("# 7,5: why" answers 7,5; "# 12, overflow; status 3"
# answers two lines). A comment that describes rather than shows ("# the usage") is run for its
# status alone.
set -u
eval_bin=$1 page=$2
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
bin_dir=$(mktemp -d)
trap 'rm -rf "$bin_dir"' EXIT
ln -s "$eval_bin" "$bin_dir/tavrel-eval"

# The shell block under "## Examples".
examples=$(awk '/^## Examples$/ { want = 1; next }
                want && /^```sh/ { inside = 1; next }
                inside && /^```/ { exit }
                inside { print }' "$page")
check "the page has examples" test -n "$examples"
while IFS= read -r line; do
    command=${line%%#*} comment=${line#*# }
    expected=${comment%%[:;]*}
    got=$(PATH="$bin_dir:$PATH" bash -c "$command" 2>&1)
    status=$?
    if [[ $expected == "the "* ]]; then
        expect "$command: status 0" 0 "$status"
    else
        expect "$command" "${expected//, /$'\n'}" "$got"
    fi
done <<<"$examples"

finish
