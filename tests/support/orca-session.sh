# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Sourced by the tests that listen to Orca; brings atspi-session.sh, xvfb-session.sh and checks.sh
# with it. The test then calls in_atspi_session "$@" itself, and inside that D-Bus session:
#   start_orca SCRATCH   Orca in a process namespace of its own, speaking through a
#                        speech-dispatcher of the test's own whose output module writes each
#                        utterance, a line, into SCRATCH/spoken.txt (sound to ALSA's null device:
#                        no sound card needed); Openbox manages the windows as a desktop does; a
#                        user's own Orca runs beside it: theirs if one is running, else a stand-in
#                        for it started here. Needs DISPLAY. Exits 77 where no namespace can be
#                        made.
#   stop_orca            ends Orca and checks that the stand-in was left running; where the
#                        user's real Orca runs instead, that check is skipped, saying so: the test
#                        judges only what it started, and the user may quit theirs at any time
#   mark                 how many utterances so far
#   said_after N TEXT    TEXT is a whole utterance after the first N; waits up to 20 s for it
#   times_after N TEXT   how often TEXT has been said after the first N utterances
#   line_after N TEXT    where TEXT is, counted after the first N utterances
#   heard KEY TEXT       sends KEY (xdotool's name) and waits for TEXT to be said
#   typed TEXT           types TEXT a key at a time, each once Orca has echoed it
#   until_heard KEYS PATTERN N   sends KEYS (one or more xdotool key names) up to N times, each
#                        once Orca has said what it says of them and stopped, until the last thing
#                        said matches PATTERN (grep -E, the whole line): for what changes later
# Each key is sent once what the one before it must produce has been heard, as a person listening
# does: keys sent faster cut Orca's speech short. Orca refuses to start while another Orca of the
# same user runs anywhere on the machine, hence the namespace. Orca is ended by its own process:
# never --replace, which ends every Orca of the user.
support="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=tests/support/atspi-session.sh
source "$support/atspi-session.sh"
# shellcheck source=tests/support/xvfb-session.sh
source "$support/xvfb-session.sh"
# shellcheck source=tests/support/checks.sh
source "$support/checks.sh"

start_orca() {
    local scratch=$1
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
    cat >"$scratch/speechd/speechd.conf" <<CONF
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
AudioOutputMethod "alsa"
CONF
    cat >"$scratch/speechd/modules/log.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\"\$DATA\\" >> $spoken"
GenericCmdDependency "printf"
AddVoice "en" "MALE1" "en"
CONF
    export SPEECHD_ADDRESS="unix_socket:$scratch/speechd.sock"

    # The user's own Orca: the one running, if any; else a stand-in started here, as a user's own
    # would run, on a display and D-Bus session of its own, with settings of its own and silent,
    # so that nothing it says reaches the test's speech. It runs in a process group of its own,
    # ended whole at the end, so that nothing of it outlives the test.
    stand_in="" users_session="" users_xvfb=""
    if [[ -z $(users_orcas) ]]; then
        local display=$DISPLAY own_xvfb=$XVFB_PID
        start_xvfb 640x480x24 || { echo "0 passed, 1 failed"; exit 1; }
        users_xvfb=$XVFB_PID
        mkdir -p "$scratch/user/runtime" && chmod 700 "$scratch/user/runtime"
        setsid env -u SPEECHD_ADDRESS HOME="$scratch/user" XDG_CONFIG_HOME="$scratch/user/.config" \
            XDG_RUNTIME_DIR="$scratch/user/runtime" dbus-run-session -- \
            orca -d speech -d braille -u "$scratch/user/orca" --debug-file "$scratch/user/orca-debug.txt" \
            >"$scratch/user/orca.out" 2>&1 &
        users_session=$!
        export DISPLAY=$display
        XVFB_PID=$own_xvfb
        # Running, past its own look for another Orca.
        check "the stand-in for the user's own Orca runs" \
            wait_until 20 grep -qs "About to launch Orca" "$scratch/user/orca-debug.txt"
        # The stand-in itself, in its own group: another Orca of the user's may start meanwhile.
        stand_in=$(pgrep -g "$users_session" -x orca | head -1)
    fi

    speech-dispatcher -s -t 0 -C "$scratch/speechd" -S "$scratch/speechd.sock" -L "$scratch" \
        >"$scratch/speechd.out" 2>&1 &
    speechd=$!
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    wait_until 20 test -S "$scratch/speechd.sock"
    "${own_pids[@]}" orca -u "$scratch/orca" --debug-file "$scratch/orca-debug.txt" >"$scratch/orca.out" 2>&1 &
    orca=$!
    check "Orca starts and speaks" said_after 0 "Screen reader on."
}

users_orcas() { pgrep -u "$(id -u)" -x orca; }

end_users_orca() {
    [[ -n ${users_session:-} ]] || return 0
    local group=$users_session
    users_session=""
    kill -- -"$group" 2>/dev/null
    kill "$users_xvfb" 2>/dev/null
    wait_until 20 sh -c "! pgrep -g $group >/dev/null"
}

stop_orca() {
    [[ -n ${orca:-} ]] || return 0
    # unshare passes SIGTERM on to nothing; killed, it takes Orca with it (--kill-child).
    kill -KILL "$orca" && wait "$orca" 2>/dev/null
    orca=""
    kill "$wm" "$speechd" 2>/dev/null
    if [[ -n $users_session ]]; then
        check "the stand-in for the user's own Orca was left running" \
            test -n "$stand_in" -a -d "/proc/$stand_in"
        check "and ends with all of its session" end_users_orca
    else
        skip "the user's own Orca left running" \
            "the user's real Orca ran at the start, and may end as its user pleases"
    fi
}

said_after() { wait_until 20 sh -c "tail -n +$(($1 + 1)) '$spoken' | grep -qxF -- '$2'"; }
times_after() { tail -n +$(($1 + 1)) "$spoken" | grep -cxF -- "$2"; }
line_after() { tail -n +$(($1 + 1)) "$spoken" | grep -nxF -- "$2" | head -1 | cut -d: -f1; }
mark() { wc -l <"$spoken"; }
heard() {
    local before
    before=$(mark)
    xdotool key "$1" && said_after "$before" "$2"
}
typed() {
    local c echo i before
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        case $c in
        +) echo="plus " ;;
        *) echo="$c " ;;
        esac
        before=$(mark)
        xdotool type "$c" && said_after "$before" "$echo" || return 1
    done
}
# Orca has stopped speaking: nothing new said for half a second (or SECONDS).
# shellcheck disable=SC2120  # SECONDS is for the callers that need it
quiet() { wait_until 20 sh -c "n=\$(wc -l <'$spoken'); sleep ${1:-0.5}; test \$(wc -l <'$spoken') = \$n"; }
until_heard() {
    local i before
    for ((i = 0; i < $3; i++)); do
        before=$(mark)
        # shellcheck disable=SC2086  # KEY may be a sequence
        xdotool key $1
        # Something said of it besides the echo of the key itself (which ends in a space).
        wait_until 20 sh -c "tail -n +$((before + 1)) '$spoken' | grep -q '[^ ]\$'" && quiet || return 1
        tail -1 "$spoken" | grep -qxE -- "$2" && return 0
    done
    return 1
}
