# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the start-up benchmarks:
#   compare_startups PROBE RUNS NAME COMMAND [NAME COMMAND]...
# runs each COMMAND (a word list in one string) under startup-probe PROBE once to warm up, then
# RUNS rounds of each, the order turning each round, on the current X display, and prints every
# sample, the medians of the time to the first drawing, to the last, and of the resident memory,
# and for each pair of programs the median of the rounds' ratios of their first drawings. Each
# ratio is taken within one round, so that a machine whose speed drifts moves both terms alike.
compare_startups() {
    local probe=$1 runs=$2 i j round name
    shift 2
    local -a names=() commands=()
    while (($# >= 2)); do
        names+=("$1")
        commands+=("$2")
        shift 2
    done
    local count=${#names[@]}
    declare -A samples
    # shellcheck disable=SC2086  # the probe and each command are word lists in one string
    for ((i = 0; i < count; i++)); do $probe ${commands[i]} >/dev/null 2>&1 || true; done
    for ((round = 0; round < runs; round++)); do
        # Each round begins with the next program, so that none always runs first or after another.
        for ((j = 0; j < count; j++)); do
            i=$(((round + j) % count))
            # shellcheck disable=SC2086
            samples[${names[i]}]+="$($probe ${commands[i]} 2>/dev/null)"$'\n'
        done
    done
    median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
    rows() { grep -v '^$' <<<"${samples[$1]}"; }
    firsts() { rows "$1" | cut -d' ' -f1; }
    printf '%-16s %22s %16s %12s\n' program "first drawing (ms)" "settled (ms)" "RSS (MB)"
    for name in "${names[@]}"; do
        local data first settled rss
        data=$(rows "$name")
        first=$(cut -d' ' -f1 <<<"$data" | median)
        settled=$(cut -d' ' -f2 <<<"$data" | median)
        rss=$(cut -d' ' -f3 <<<"$data" | median)
        printf '%-16s %22s %16s %12s\n' "$name" "$first" "$settled" \
            "$(awk -v kb="$rss" 'BEGIN { printf "%.1f", kb / 1024 }')"
    done
    echo
    echo "first drawing, ratio within each round (median, lowest, highest):"
    for ((i = 0; i < count; i++)); do
        for ((j = i + 1; j < count; j++)); do
            local ratios
            ratios=$(paste -d' ' <(firsts "${names[i]}") <(firsts "${names[j]}") |
                awk '$2 > 0 { printf "%.3f\n", $1 / $2 }' | sort -g)
            printf '  %s / %s: %.2fx (%.2f to %.2f)\n' "${names[i]}" "${names[j]}" \
                "$(median <<<"$ratios")" "$(head -1 <<<"$ratios")" "$(tail -1 <<<"$ratios")"
        done
    done
    echo
    echo "samples (first_ms settled_ms rss_kb):"
    for name in "${names[@]}"; do echo "$name:"; rows "$name" | sed 's/^/  /'; done
}
