# shellcheck shell=bash
# Sourced by the start-up benchmarks:
#   compare_startups PROBE RUNS NAME COMMAND NAME COMMAND
# runs each COMMAND (a word list in one string) under startup-probe PROBE once to warm up, then
# RUNS times each, alternately, on the current X display, and prints every sample and the
# medians of the time to the first drawing, to the last, and of the resident memory.
compare_startups() {
    local probe=$1 runs=$2 i name
    local -a names=("$3" "$5") commands=("$4" "$6")
    declare -A samples
    # shellcheck disable=SC2086  # the probe and each command are word lists in one string
    for i in 0 1; do $probe ${commands[i]} >/dev/null 2>&1 || true; done
    for ((run = 0; run < runs; run++)); do
        # shellcheck disable=SC2086
        for i in 0 1; do samples[${names[i]}]+="$($probe ${commands[i]} 2>/dev/null)"$'\n'; done
    done
    median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
    printf '%-16s %22s %16s %12s\n' program "first drawing (ms)" "settled (ms)" "RSS (MB)"
    for name in "${names[@]}"; do
        local data first settled rss
        data=$(grep -v '^$' <<<"${samples[$name]}")
        first=$(cut -d' ' -f1 <<<"$data" | median)
        settled=$(cut -d' ' -f2 <<<"$data" | median)
        rss=$(cut -d' ' -f3 <<<"$data" | median)
        printf '%-16s %22s %16s %12s\n' "$name" "$first" "$settled" \
            "$(awk -v kb="$rss" 'BEGIN { printf "%.1f", kb / 1024 }')"
    done
    echo
    echo "samples (first_ms settled_ms rss_kb):"
    for name in "${names[@]}"; do echo "$name:"; grep -v '^$' <<<"${samples[$name]}" | sed 's/^/  /'; done
}
