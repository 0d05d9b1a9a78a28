#!/usr/bin/env bash
# startup-bench.sh [RUNS] [TAVREL]: exec-to-first-drawing time and resident memory of Tavrel beside
# xcalc (bare Xlib, the floor), measured alternately in the same Xvfb after one warm-up run each.
# Prints every sample and the medians.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/.."
runs=${1:-15}
tavrel=${2:-$root/build/window/tavrel}
source "$here/ensure-packages.sh"
ensure_packages "${TAVREL_BUILD_PACKAGES[@]}" xvfb x11-apps libx11-dev libxdamage-dev libbenchmark-dev
configure_tree build-bench
cmake --build "$root/build-bench" --target startup-probe >/dev/null
if [[ $# -lt 2 ]]; then configure_tree build && cmake --build "$root/build" --target tavrel >/dev/null; fi
probe="$root/build-bench/tools/startup-probe"

source "$here/xvfb-session.sh"
start_xvfb 1280x1024x24
trap stop_xvfb EXIT

declare -A samples
measure() {  # measure NAME COMMAND...
    local name=$1; shift
    samples[$name]+="$("$probe" "$@" 2>/dev/null)"$'\n'
}
"$probe" "$tavrel" >/dev/null 2>&1; "$probe" xcalc >/dev/null 2>&1  # warm-up: caches, fonts
for ((i = 0; i < runs; i++)); do
    measure tavrel "$tavrel"
    measure xcalc xcalc
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf '%-8s %22s %16s %12s\n' program "first drawing (ms)" "settled (ms)" "RSS (MB)"
for name in tavrel xcalc; do
    data=$(grep -v '^$' <<<"${samples[$name]}")
    first=$(cut -d' ' -f1 <<<"$data" | median)
    settled=$(cut -d' ' -f2 <<<"$data" | median)
    rss=$(cut -d' ' -f3 <<<"$data" | median)
    printf '%-8s %22s %16s %12s\n' "$name" "$first" "$settled" "$(awk -v kb="$rss" 'BEGIN { printf "%.1f", kb / 1024 }')"
done
echo
echo "samples (first_ms settled_ms rss_kb):"
for name in tavrel xcalc; do echo "$name:"; grep -v '^$' <<<"${samples[$name]}" | sed 's/^/  /'; done
