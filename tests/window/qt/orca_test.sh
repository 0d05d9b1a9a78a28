#!/usr/bin/env bash
# orca_test.sh TAVREL SCRATCH: what a blind user hears, from the real screen reader. Orca, in a
# private D-Bus session with its own accessibility bus, preferences and debug file, speaks through
# a speech-dispatcher of the test's own, whose output module writes each utterance to a file (and
# whose sound goes to ALSA's null device: no sound card needed); Openbox manages the window as a
# desktop does; Tavrel is driven with xdotool. Each check waits for what is spoken, with a
# deadline. Orca is ended by its own process id: never --replace, which ends every Orca of the
# user.
set -uo pipefail
tavrel=$1 scratch=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/atspi-session.sh
source "$here/../../support/atspi-session.sh"
if [[ -z ${TAVREL_IN_ATSPI_SESSION:-} ]]; then
    rm -rf "$scratch" && mkdir -p "$scratch"
fi
in_atspi_session "$@"
# shellcheck source=tests/support/xvfb-session.sh
source "$here/../../support/xvfb-session.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../../support/checks.sh"
command -v orca >/dev/null || { echo "orca is not installed"; echo "0 passed, 1 failed"; exit 1; }

# Nothing of the user's is read or written: home, settings and speech all in the scratch folder.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$scratch/speechd/modules"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
spoken="$scratch/spoken.txt"
: >"$spoken"
cat >"$scratch/speechd/speechd.conf" <<EOF
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
AudioOutputMethod "alsa"
EOF
cat >"$scratch/speechd/modules/log.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\"\$DATA\\" >> $spoken"
GenericCmdDependency "printf"
AddVoice "en" "MALE1" "en"
EOF
export SPEECHD_ADDRESS="unix_socket:$scratch/speechd.sock"

start_xvfb 1280x1024x24 || { echo "0 passed, 1 failed"; exit 1; }
speech-dispatcher -s -t 0 -C "$scratch/speechd" -S "$scratch/speechd.sock" -L "$scratch" \
    >"$scratch/speechd.out" 2>&1 &
speechd=$!
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
wait_until 20 test -S "$scratch/speechd.sock"
orca -u "$scratch/orca" --debug-file "$scratch/orca-debug.txt" >"$scratch/orca.out" 2>&1 &
orca=$!
app=""
trap 'kill $app $orca $wm $speechd 2>/dev/null; stop_xvfb' EXIT

# said_after N TEXT: TEXT is a whole utterance after the first N; waits up to 20 s for it.
said_after() { wait_until 20 sh -c "tail -n +$(($1 + 1)) '$spoken' | grep -qxF -- '$2'"; }
# times_after N TEXT: how often TEXT has been said after the first N utterances.
times_after() { tail -n +$(($1 + 1)) "$spoken" | grep -cxF -- "$2"; }
# line_after N TEXT: where TEXT is, counted after the first N utterances.
line_after() { tail -n +$(($1 + 1)) "$spoken" | grep -nxF -- "$2" | head -1 | cut -d: -f1; }
mark() { wc -l <"$spoken"; }

check "Orca starts and speaks" said_after 0 "Screen reader on."
"$tavrel" 2>/dev/null &
app=$!
window=$(tavrel_window)
xdotool windowactivate --sync "$window" 2>/dev/null
check "at start the title is heard" said_after 0 "Area of a Tavrel frame."
check "and the length box by its prompt" said_after 0 "Enter the Length text."

# Calculate by the keyboard: the area is heard, then where the focus went, each once.
xdotool type 3 && xdotool key Tab && xdotool type 4 && xdotool key Tab
check "Calculate is reached" said_after 0 "Calculate push button."
before=$(mark)
xdotool key space
check "after Calculate the area is heard" said_after "$before" "notification Area 12."
check "and the focus on Clear" said_after "$before" "Clear push button."
expect "the area once" 1 "$(times_after "$before" "notification Area 12.")"
expect "the focus once" 1 "$(times_after "$before" "Clear push button.")"
check "the area before the focus" test "$(line_after "$before" "notification Area 12.")" -lt \
    "$(line_after "$before" "Clear push button.")"

# A review of the screen (Orca's keypad: 7 and 9 the line above and below, 6 the next word)
# upwards from the buttons: the area on its prompt's line,
# said once after it, and each prompt before its box.
before=$(mark)
xdotool key KP_Home
check "review: the area after its prompt, once" said_after "$before" "Area 12"
xdotool key KP_Home
check "review: the width's prompt, then its box" said_after "$before" "Enter the Width 4"
xdotool key KP_Home
check "review: the length's prompt, then its box" said_after "$before" "Enter the Length 3"
xdotool key KP_Page_Up KP_Page_Up KP_Right
check "review: on the area" said_after "$before" "12"
xdotool key Insert+KP_Begin
check "the area's object: its prompt, its value, its kind" said_after "$before" "Area 12 label."

# Clear: that the window is empty, and that the focus is back in the length box.
before=$(mark)
xdotool key space
check "after Clear the empty window is heard" said_after "$before" "notification Cleared."
check "and the focus back in the length box" said_after "$before" "Enter the Length text."
expect "each once" "1 1" "$(times_after "$before" "notification Cleared.") $(times_after "$before" "Enter the Length text.")"

# A box's number is read whole when the focus comes to it, however long.
xdotool type 4
before=$(mark)
box_tabs=$before
xdotool key Tab
check "Tab reaches the width box" said_after "$before" "Enter the Width text."
xdotool type 1E30
before=$(mark)
xdotool key shift+Tab
check "Shift+Tab into the length box reads its 4" said_after "$before" "4 selected."
before=$(mark)
xdotool key Tab
check "Tab into the width box reads its 1E30 whole" said_after "$before" "1E30 selected."

# The selection the boxes make and drop on their own as the focus comes and goes is no news.
expect "no selection said on the way" "0 0" "$(times_after "$box_tabs" "selected") $(times_after "$box_tabs" "Text unselected.")"

# An overflow: its message is read whole, and the area is not announced. (Tab selects a box's
# text, so typing replaces it.)
# Each step waits for what Orca says of the focus: keys typed before it has taken the focus
# event in would be read in the box that had the focus.
before=$(mark)
xdotool key shift+Tab
check "Shift+Tab back to the length box" said_after "$before" "4 selected."
xdotool type 1E+20
before=$(mark)
xdotool key Tab
check "Tab on to the width box" said_after "$before" "1E30 selected."
xdotool type 1E+20
before=$(mark)
xdotool key Tab
check "Calculate is reached again" said_after "$before" "Calculate push button."
before=$(mark)
xdotool key space
check "an overflow's message is heard" wait_until 20 grep -qF "The area is too large." "$spoken"
expect "with no area announced" 0 "$(tail -n +$((before + 1)) "$spoken" | grep -c '^notification Area')"
xdotool key Return
check "the focus comes back to Calculate" said_after "$before" "Calculate push button."

# Exit: the program ends, with status 0.
xdotool key Tab Tab
check "Exit is reached" said_after "$before" "Exit push button."
xdotool key space
check "Exit ends the program" wait_until 20 sh -c "! kill -0 $app 2>/dev/null"
wait "$app"
expect "with status 0" 0 $?
app=""

expect "nothing heard says the area's prompt twice" 0 "$(grep -c "Area Area" "$spoken")"

if ((failures > 0)); then
    echo "What Orca said:"
    sed 's/^/  /' "$spoken"
fi
finish
