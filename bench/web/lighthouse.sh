#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# lighthouse.sh [SITE]: Lighthouse's four scores (performance, accessibility, best practices,
# SEO) for the page, desktop and mobile, beside a floor page (one line of text, nothing else)
# on the same server, in Debian's Chromium. Lighthouse is pinned by
# bench/web/lighthouse/package-lock.json and installed by npm ci into build-web/lighthouse.
# The page is served by Python's static server on 127.0.0.1, as a plain site would be.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
site=${1:-$root/build-web/window/web/site}
tools="$root/build-web/lighthouse"
mkdir -p "$tools"
if ! cmp -s "$here/lighthouse/package-lock.json" "$tools/package-lock.json"; then
    rm -rf "$tools/node_modules"
    cp "$here/lighthouse/package.json" "$here/lighthouse/package-lock.json" "$tools/"
    (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
fi
floor=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; rm -rf "$floor"' EXIT
cp -r "$site" "$floor/site"
mkdir -p "$floor/site/floor"
printf '<!doctype html><html lang=en><meta charset=utf-8><link rel=icon href="data:,"><title>Floor</title><meta name=viewport content="width=device-width, initial-scale=1"><meta name=description content="A floor page."><h1>Floor</h1><p>Nothing else.</p></html>\n' \
    >"$floor/site/floor/index.html"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$floor/site" "$port" >/dev/null 2>&1 &
server=$!
until python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; do sleep 0.1; done

printf '%-8s %-8s %12s %14s %15s %5s %10s %10s\n' page form performance accessibility \
    "best practices" SEO "FCP (ms)" "LCP (ms)"
for page in tavrel floor; do
    url="http://127.0.0.1:$port/"
    [[ $page == floor ]] && url="http://127.0.0.1:$port/floor/"
    for form in desktop mobile; do
        preset=()
        [[ $form == desktop ]] && preset=(--preset=desktop)
        CHROME_PATH=/usr/bin/chromium node "$tools/node_modules/lighthouse/cli/index.js" "$url" \
            "${preset[@]}" --quiet --output=json --output-path="$floor/$page-$form.json" \
            --chrome-flags="--headless --no-sandbox --disable-gpu" \
            --only-categories=performance,accessibility,best-practices,seo >/dev/null 2>&1 || true
        python3 - "$floor/$page-$form.json" "$page" "$form" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
score = lambda c: f"{round(100 * report['categories'][c]['score'])}" if report['categories'][c]['score'] is not None else "n/a"
ms = lambda a: f"{report['audits'][a]['numericValue']:.0f}"
print(f"{sys.argv[2]:8} {sys.argv[3]:8} {score('performance'):>12} {score('accessibility'):>14} "
      f"{score('best-practices'):>15} {score('seo'):>5} {ms('first-contentful-paint'):>10} "
      f"{ms('largest-contentful-paint'):>10}")
for c in ('performance', 'accessibility', 'best-practices', 'seo'):
    for ref in report['categories'][c]['auditRefs']:
        audit = report['audits'][ref['id']]
        if ref['weight'] and audit['score'] is not None and audit['score'] < 1:
            print(f"    {c}: {ref['id']} ({audit['score']}): {audit['title']}")
PY
    done
done
