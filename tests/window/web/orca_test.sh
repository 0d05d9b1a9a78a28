#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# orca_test.sh BROWSER SITE SCRATCH: what a blind user hears of the page, from the real screen
# reader: Orca (tests/support/orca-session.sh) beside BROWSER (chromium, with its accessibility
# on, or firefox-esr) under Xvfb, the built SITE served from 127.0.0.1 by a plain static server,
# driven with xdotool. The page is reached from another, as by a link, so that Exit leaves the
# tab open: its end is then said.
set -uo pipefail
browser=$1 site=$2 scratch=$3
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/orca-session.sh
source "$here/../../support/orca-session.sh"
[[ -n ${TAVREL_IN_ATSPI_SESSION:-} ]] || { rm -rf "$scratch" && mkdir -p "$scratch"; }
in_atspi_session "$@"
# What is heard is the table's: its captions and the title, from layout-dump.
# shellcheck source=tests/support/layout.sh
source "$here/../../support/layout.sh"
read_layout "$TAVREL_LAYOUT_DUMP" || { echo "no layout-dump (TAVREL_LAYOUT_DUMP)"; echo "0 passed, 1 failed"; exit 1; }
title=$(window_title) length=$(spoken_name txtLength) width=$(spoken_name txtWidth)
calculate=$(spoken_name cmdCalculate) clear=$(spoken_name cmdClear) exit_button=$(spoken_name cmdExit)
area=$(spoken_name lblArea)

# The site as built, and a page of the test's own that goes on to it.
cp -r "$site" "$scratch/site"
cat >"$scratch/site/start.html" <<'HTML'
<!doctype html><html lang=en><title>Start</title>
<script>addEventListener('load', () => setTimeout(() => { location.href = 'index.html'; }, 0));</script>
HTML
# And a copy without its rules, as a server that lost them would serve it; and one to update.
mkdir "$scratch/site/broken" "$scratch/site/update"
find "$scratch/site" -maxdepth 1 -type f ! -name 'tavrel.*.wasm*' -exec cp -t "$scratch/site/broken" {} +
find "$scratch/site" -maxdepth 1 -type f -exec cp -t "$scratch/site/update" {} +
(cd "$scratch/site" && exec /usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 >"$scratch/server.out" 2>&1) &
server=$!
wait_until 20 grep -qs "port" "$scratch/server.out" || { echo "the server did not start"; exit 1; }
port=$(grep -o 'port [0-9]*' "$scratch/server.out" | head -1 | cut -d' ' -f2)

start_xvfb 1280x1024x24 || { echo "0 passed, 1 failed"; exit 1; }
app=""
trap 'kill $app $server 2>/dev/null; stop_orca >/dev/null; stop_xvfb' EXIT
start_orca "$scratch"

# open_browser URL: BROWSER on URL, in a profile of its own, its process in $app.
open_browser() {
    rm -rf "$scratch/profile"
    case $browser in
    chromium)
        chromium --no-sandbox --force-renderer-accessibility --user-data-dir="$scratch/profile" \
            --no-first-run --no-default-browser-check --disable-gpu --password-store=basic \
            --disable-features=Translate,MediaRouter --window-size=1200,900 "$1" \
            >>"$scratch/browser.out" 2>&1 &
        ;;
    firefox)
        mkdir -p "$scratch/profile"
        cat >"$scratch/profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.disabledForTesting", true);
user_pref("services.settings.server", "http://127.0.0.1:9/");
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
PREFS
        # Its accessibility is on where a desktop asks for it, as GNOME does.
        env -u MOZ_HEADLESS GNOME_ACCESSIBILITY=1 firefox-esr --no-remote --profile "$scratch/profile" \
            "$1" >>"$scratch/browser.out" 2>&1 &
        ;;
    *) echo "usage: orca_test.sh chromium|firefox SITE SCRATCH" >&2; exit 2 ;;
    esac
    app=$!
}
open_browser "http://127.0.0.1:$port/start.html"
# close_browser: once Orca has finished with it. Closed while Orca still reads its page, the
# browser left Orca deaf to the next one (seen under load: nothing of it was ever said).
close_browser() {
    quiet 2
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
}
# heard_opening: the page's first focus, heard as it opens; a busy browser may show it before
# Orca has taken the page in, and round the boxes and back it is said.
heard_opening() {
    said_after "$1" "$length entry." || until_heard "Tab shift+Tab" "$length entry\." 5
}

# before_or_right_after N SAID FOCUS: after the first N utterances, SAID comes before FOCUS, or
# right after it with nothing of the page's between (Orca's own "Focus mode" and the echo of a key
# may be).
before_or_right_after() {
    local said
    # The first of the two, and what the page said next (Orca's own lines and key echoes left out).
    said=$(tail -n +$(($1 + 1)) "$spoken" | grep -vxE 'Focus mode|Browse mode|.* ' |
        grep -xF -m1 -A1 -e "$2" -e "$3" | tr '\n' '|')
    [[ $said == "$2|"* || $said == "$3|$2|" ]]
}

# The page starts with the focus in the length box.
check "the focus in the length box, heard" heard_opening 0

# Calculate by the keyboard: the area is heard once, before the focus, or where the browser says
# the focus first, right after it.
check "3 is typed" typed 3
check "Tab reaches the width box" heard Tab "$width entry."
check "4 is typed" typed 4
# Where am I, in a box that Tab reached: its text is said. (Chromium leaves it out when the caret
# is at the end of the text, as typing leaves it; Firefox says the text alone.)
check "back to the length box" heard shift+Tab "$length entry 3 selected."
check "where am I says the box's text" until_heard KP_Enter "($length entry )?3 selected\." 1
check "on to the width box" heard Tab "$width entry 4 selected."
check "Calculate is reached" heard Tab "$calculate push button."
# A busy Firefox gives its objects their places on the screen a while after it shows them, and Orca
# reads a page whose objects have none as one line: a review of the screen (built anew each
# time) tells when the buttons stand on a row of their own. (Chromium's review starts at its tab
# strip, and its places come with the page.)
if [[ $browser == firefox ]]; then
    check "the page is placed on the screen" \
        until_heard "KP_Subtract KP_Subtract KP_Up" "$calculate $clear $exit_button" 30
fi
before=$(mark)
xdotool key space
check "after Calculate the area is heard" said_after "$before" "$area 12"
check "and the focus on Clear" said_after "$before" "$clear push button."
expect "each once" "1 1" "$(times_after "$before" "$area 12") $(times_after "$before" "$clear push button.")"
check "the area before the focus, or right after it" before_or_right_after "$before" "$area 12" \
    "$clear push button."

# Browse mode from the top: the page in the order the eye reads it, the result with its number.
check "browse mode from the top" heard ctrl+Home "$title heading level 1."
check "browse: the length first" heard Down "$length entry 3."
check "browse: then the width" heard Down "$width entry 4."
check "browse: then the area, with its number" heard Down "$area 12 statusbar."
check "browse: then the buttons" heard Down "$calculate push button."
# The line that said the area empties itself: the page's last line is then the diagram's word, or
# the empty line itself.
# (From the top each time: Orca keeps the line it is on as it was.)
check "browse: no old announcement at the end" until_heard "ctrl+Home ctrl+End" "Length\.|blank" 30

# Back to the window, and Clear.
check "Tab comes back to Clear" until_heard Tab "$clear push button\." 8
before=$(mark)
xdotool key space
check "after Clear it is heard" said_after "$before" "Cleared"
check "and the focus back in the length box" said_after "$before" "$length entry."
expect "each once" "1 1" "$(times_after "$before" "Cleared") $(times_after "$before" "$length entry.")"
check "Cleared before the focus, or right after it" before_or_right_after "$before" "Cleared" \
    "$length entry."

# An overflow: its message is heard; closed, nothing old is said again.
check "1E30 is typed" typed 1E30
check "Tab on to the width box" heard Tab "$width entry."
check "1E30 is typed again" typed 1E30
check "Calculate is reached again" heard Tab "$calculate push button."
check "the overflow's message is heard" heard space "The area is too large."
before=$(mark)
check "OK closes the message" heard Return "return "
quiet
expect "and nothing old is said" "0 0" "$(times_after "$before" "$area 12") $(times_after "$before" "Cleared")"

# Exit: the tab stays open, and the end is heard. (The focus went back to Calculate.)
check "Tab reaches Clear" heard Tab "$clear push button."
check "Exit is reached" heard Tab "$exit_button push button."
check "Exit's end is heard" heard space "$title has ended."

# Where the page cannot run (here its rules missing from the server), the line that says so is
# heard as the page opens.
close_browser
before=$(mark)
open_browser "http://127.0.0.1:$port/broken/start.html"
check "where the page cannot run, the line that says so is heard" \
    wait_until 60 sh -c "tail -n +$((before + 1)) '$spoken' | grep -qF 'cannot run here'"

# A new release of the page, found on a visit that its worker already controls: the line that
# offers it is heard as it appears.
close_browser
before=$(mark)
open_browser "http://127.0.0.1:$port/update/start.html"
check "the page that will be updated is heard as it opens" heard_opening "$before"
# The first visit's worker keeps the files (its install asks for the rules a second time), and
# controls the page from the next load.
check "the page's worker keeps its files" wait_until 60 sh -c \
    "test \$(grep -c 'GET /update/tavrel\.[0-9a-f]*\.wasm' '$scratch/server.out') -ge 2"
check "the page comes again under its worker" heard F5 "$length entry."
quiet
printf '// release 2\n' >>"$scratch/site/update/sw.js"
before=$(mark)
xdotool key F5
check "a new release: the line that offers it is heard" wait_until 60 sh -c \
    "tail -n +$((before + 1)) '$spoken' | grep -qF 'A new version of $title has arrived'"

expect "nothing heard says the area's prompt twice" 0 "$(grep -c "$area $area" "$spoken")"
close_browser
stop_orca
if ((failures > 0)); then
    echo "What Orca said:"
    sed 's/^/  /' "$spoken"
fi
finish
