#!/usr/bin/env bash
# orca_test.sh TAVREL SCRATCH: what a blind user hears, from the real screen reader. Orca, in a
# private D-Bus session with its own accessibility bus, preferences and debug file, speaks through
# a speech-dispatcher of the test's own, whose output module writes each utterance to a file (and
# whose sound goes to ALSA's null device: no sound card needed); Openbox manages the window as a
# desktop does; Tavrel is driven with xdotool. Each key is sent once what the one before it must
# produce has been heard, as a person listening does: keys sent faster cut Orca's speech short.
# Orca refuses to start while another Orca of the same user runs anywhere on the machine, so the
# test's runs in a process namespace of its own, beside another Orca the test starts as a user's
# own would run, which must still be running at the end; where no namespace can be made the test
# is skipped (77). Orca is ended by its own process: never --replace, which ends every Orca of the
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
# Where not root, a user namespace too, mapping the user to itself: D-Bus checks that the
# uid a client claims is its own.
own_pids=(unshare --pid --fork --mount-proc --kill-child)
if ! "${own_pids[@]}" true 2>/dev/null; then
    own_pids=(unshare --user --map-current-user --pid --fork --mount-proc --kill-child)
    "${own_pids[@]}" true 2>/dev/null ||
        { echo "skipped: no process namespace can be made here for Orca, which will not start beside another"; exit 77; }
fi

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

# The user's own Orca: the one running, if any; else one started here, as a user's own would run,
# on a display and D-Bus session of its own, with settings of its own and silent, so that nothing
# it says reaches the test's speech. It runs in a process group of its own, ended whole at the
# end, so that nothing of it outlives the test.
users_orcas() { pgrep -u "$(id -u)" -x orca; }
users_orca=$(users_orcas | head -1) users_session="" users_xvfb=""
if [[ -z $users_orca ]]; then
    start_xvfb 640x480x24 || { echo "0 passed, 1 failed"; exit 1; }
    users_xvfb=$XVFB_PID
    mkdir -p "$scratch/user/runtime" && chmod 700 "$scratch/user/runtime"
    setsid env -u SPEECHD_ADDRESS HOME="$scratch/user" XDG_CONFIG_HOME="$scratch/user/.config" \
        XDG_RUNTIME_DIR="$scratch/user/runtime" dbus-run-session -- \
        orca -d speech -d braille -u "$scratch/user/orca" --debug-file "$scratch/user/orca-debug.txt" \
        >"$scratch/user/orca.out" 2>&1 &
    users_session=$!
    # Running, past its own look for another Orca.
    check "the user's own Orca runs" wait_until 20 grep -qs "About to launch Orca" "$scratch/user/orca-debug.txt"
    users_orca=$(users_orcas | head -1)
fi
end_users_orca() {
    [[ -n $users_session ]] || return 0
    local group=$users_session
    users_session=""
    kill -- -"$group" 2>/dev/null
    kill "$users_xvfb" 2>/dev/null
    wait_until 20 sh -c "! pgrep -g $group >/dev/null"
}

start_xvfb 1280x1024x24 || { echo "0 passed, 1 failed"; exit 1; }
speech-dispatcher -s -t 0 -C "$scratch/speechd" -S "$scratch/speechd.sock" -L "$scratch" \
    >"$scratch/speechd.out" 2>&1 &
speechd=$!
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
wait_until 20 test -S "$scratch/speechd.sock"
"${own_pids[@]}" orca -u "$scratch/orca" --debug-file "$scratch/orca-debug.txt" >"$scratch/orca.out" 2>&1 &
orca=$!
app=""
trap 'kill $app $wm $speechd 2>/dev/null; kill -KILL $orca 2>/dev/null; stop_xvfb; end_users_orca' EXIT

# said_after N TEXT: TEXT is a whole utterance after the first N; waits up to 20 s for it.
said_after() { wait_until 20 sh -c "tail -n +$(($1 + 1)) '$spoken' | grep -qxF -- '$2'"; }
# times_after N TEXT: how often TEXT has been said after the first N utterances.
times_after() { tail -n +$(($1 + 1)) "$spoken" | grep -cxF -- "$2"; }
# line_after N TEXT: where TEXT is, counted after the first N utterances.
line_after() { tail -n +$(($1 + 1)) "$spoken" | grep -nxF -- "$2" | head -1 | cut -d: -f1; }
mark() { wc -l <"$spoken"; }
# heard KEY TEXT: sends KEY (xdotool's name) and waits for TEXT, a whole utterance, to be said.
heard() {
    local before
    before=$(mark)
    xdotool key "$1" && said_after "$before" "$2"
}
# typed TEXT: types TEXT a key at a time, each once Orca has echoed it.
typed() {
    local c echo i
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        case $c in
        +) echo="plus " ;;
        *) echo="$c " ;;
        esac
        local before
        before=$(mark)
        xdotool type "$c" && said_after "$before" "$echo" || return 1
    done
}

check "Orca starts and speaks" said_after 0 "Screen reader on."
"$tavrel" 2>/dev/null &
app=$!
window=$(tavrel_window)
xdotool windowactivate --sync "$window" 2>/dev/null
check "at start the title is heard" said_after 0 "Area of a Tavrel frame."
check "and the length box by its prompt" said_after 0 "Enter the Length text."

# Calculate by the keyboard: the area is heard, then where the focus went, each once.
check "3 is typed" typed 3
check "Tab reaches the width box" heard Tab "Enter the Width text."
check "4 is typed" typed 4
check "Calculate is reached" heard Tab "Calculate push button."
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
check "review: the area after its prompt, once" heard KP_Home "Area 12"
check "review: the width's prompt, then its box" heard KP_Home "Enter the Width 4"
check "review: the length's prompt, then its box" heard KP_Home "Enter the Length 3"
check "review: down to the width" heard KP_Page_Up "Enter the Width 4"
check "review: down to the area" heard KP_Page_Up "Area 12"
check "review: on the area" heard KP_Right "12"
check "the area's object: its prompt, its value, its kind" heard Insert+KP_Begin "Area 12 label."

# Clear: that the window is empty, and that the focus is back in the length box.
before=$(mark)
xdotool key space
check "after Clear the empty window is heard" said_after "$before" "notification Cleared."
check "and the focus back in the length box" said_after "$before" "Enter the Length text."
expect "each once" "1 1" "$(times_after "$before" "notification Cleared.") $(times_after "$before" "Enter the Length text.")"

# A box's number is read whole when the focus comes to it, however long.
check "4 is typed again" typed 4
box_tabs=$(mark)
check "Tab reaches the width box again" heard Tab "Enter the Width text."
check "1E30 is typed" typed 1E30
check "Shift+Tab into the length box reads its 4" heard shift+Tab "4 selected."
check "Tab into the width box reads its 1E30 whole" heard Tab "1E30 selected."

# The selection the boxes make and drop on their own as the focus comes and goes is no news.
expect "no selection said on the way" "0 0" "$(times_after "$box_tabs" "selected") $(times_after "$box_tabs" "Text unselected.")"

# An overflow: its message is read whole, and the area is not announced. (Tab selects a box's
# text, so typing replaces it.)
# Each step waits for what Orca says of the focus: keys typed before it has taken the focus
# event in would be read in the box that had the focus.
check "Shift+Tab back to the length box" heard shift+Tab "4 selected."
check "1E+20 is typed" typed 1E+20
check "Tab on to the width box" heard Tab "1E30 selected."
check "1E+20 is typed again" typed 1E+20
check "Calculate is reached again" heard Tab "Calculate push button."
before=$(mark)
check "an overflow's message is heard" heard space "The area is too large."
expect "with no area announced" 0 "$(tail -n +$((before + 1)) "$spoken" | grep -c '^notification Area')"
check "the focus comes back to Calculate" heard Return "Calculate push button."

# Exit: the program ends, with status 0.
check "Tab reaches Clear" heard Tab "Clear push button."
check "Exit is reached" heard Tab "Exit push button."
xdotool key space
check "Exit ends the program" wait_until 20 sh -c "! kill -0 $app 2>/dev/null"
wait "$app"
expect "with status 0" 0 $?
app=""

expect "nothing heard says the area's prompt twice" 0 "$(grep -c "Area Area" "$spoken")"
# unshare passes SIGTERM on to nothing; killed, it takes Orca with it (--kill-child).
kill -KILL "$orca" && wait "$orca" 2>/dev/null
check "the user's own Orca was left running" kill -0 "$users_orca"
check "and, if started here, ends with all of its session" end_users_orca

if ((failures > 0)); then
    echo "What Orca said:"
    sed 's/^/  /' "$spoken"
fi
finish
