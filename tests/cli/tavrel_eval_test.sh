#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# tavrel_eval_test.sh COMMAND...: the command-line program (COMMAND, as "wine tavrel-eval.exe" too):
# its modes, its line splitting, its answers through a pipe and its exit codes.
set -u
eval_bin=("$@")
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
TMPDIR_ERR=$(mktemp)
trap 'rm -f "$TMPDIR_ERR"' EXIT


expect "two operands" "12" "$("${eval_bin[@]}" 3 4)"
expect "overflow" "overflow" "$("${eval_bin[@]}" 1E+20 1E+20)"
expect "separator" "7,5" "$("${eval_bin[@]}" --separator , 2.5 3)"
expect "two-byte separator from the command line" "7٫5" "$("${eval_bin[@]}" --separator ٫ 2.5 3)"
expect "non-ASCII operand" "0" "$("${eval_bin[@]}" ３ 4)"
expect "negative operand is a text" "-6" "$("${eval_bin[@]}" -- -2 3)"
expect "stdin lines, missing width, CR kept" \
    $'12\n0\n3\n8.381021E+07' \
    "$(printf '3\t4\n5\n3\r5\t1\n12345\t6789\n' | "${eval_bin[@]}")"
expect "Ctrl+Z and CR are characters, not an end" $'12\n14' \
    "$(printf '3\x1a5\t4\n7\t2\r\n' | "${eval_bin[@]}")"
expect "read" "0x1.8p+1" "$("${eval_bin[@]}" --read 3)"
expect "read negative zero" "-0x0p+0" "$("${eval_bin[@]}" --read -0)"
expect "read overflow" "overflow" "$("${eval_bin[@]}" --read 1E400)"
expect "read stdin" $'0x1.fp+4\n-0x1p+0' "$(printf '&H1F\n&HFFFF\n' | "${eval_bin[@]}" --read)"
expect "write" "1" "$("${eval_bin[@]}" --write 3f800000)"
expect "write largest" "3,402823E+38" "$("${eval_bin[@]}" --separator , --write 7f7fffff)"
expect "write stdin" $'0\n-6' "$(printf '80000000\nc0c00000\n' | "${eval_bin[@]}" --write)"

expect "a leading minus and digit is a number, not an option" "-6" "$("${eval_bin[@]}" -2 3)"
expect "options after the operands" "7,5" "$("${eval_bin[@]}" 2.5 3 --separator ,)"
expect "write with the separator after the mode" "3,402823E+38" \
    "$("${eval_bin[@]}" --write --separator , 7f7fffff)"
expect "write accepts Windows line ends" $'3.402823E+38\n1' \
    "$(printf '7f7fffff\r\n3f800000\r\n' | "${eval_bin[@]}" --write)"
for version in --version -V; do
    expect "$version" "tavrel-eval ${TAVREL_VERSION:?}" "$("${eval_bin[@]}" $version)"
done
for help in --help -h; do
    out=$("${eval_bin[@]}" $help 2>&1); status=$?
    check "$help prints the usage on stdout and exits 0" test $status -eq 0
    check "$help names every mode" grep -q -- '--write \[BITS\]' <<<"$out"
done
if [[ ${eval_bin[-1]} == *.exe ]]; then
    "${eval_bin[@]}" '/?' | grep -q '^usage: '; expect "/? is help on Windows" 0 $?
    # On a console whose code page is 437, not UTF-8, the two-byte separator still shows right:
    # tavrel-eval writes UTF-16 to a console. (script gives Wine a terminal, hence a console.)
    # The command goes to bash in a file: script's own shell may be one that quotes otherwise.
    exe=$("${eval_bin[@]:0:${#eval_bin[@]}-1}" winepath -w "${eval_bin[-1]}" | tr -d '\r')
    printf '%q ' "${eval_bin[@]:0:${#eval_bin[@]}-1}" cmd /c \
        "chcp 437 >NUL & $exe --separator ٫ 2.5 3" >"$TMPDIR_ERR"
    # On a busy machine Wine's console now and then closes before it has shown anything: the
    # text is judged once the console has shown some, within three tries.
    for _ in 1 2 3; do
        shown=$(script -qec "bash $TMPDIR_ERR" /dev/null | tr -d '\r' | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g')
        [[ -n $shown ]] && break
    done
    expect "a console on code page 437 shows the separator" "7٫5" "$shown"
fi

# Mistakes: one line on stderr that says where the usage is, nothing on stdout, status 2.
for args in "--bogus 3" "-x" "--separator" "--read --write 3" "3"; do
    # shellcheck disable=SC2086  # the arguments are words in one string
    out=$("${eval_bin[@]}" $args 2>"$TMPDIR_ERR"); status=$?
    check "'$args' is a usage error (status $status)" test $status -eq 2 -a -z "$out"
    check "'$args' says so in one line, with where the usage is" \
        test "$(wc -l <"$TMPDIR_ERR")" -eq 1 -a "$(grep -c 'try tavrel-eval --help$' "$TMPDIR_ERR")" -eq 1
done

# An overflow is still one answer a line, and the status says some case overflowed.
out=$(printf '3\t4\n1E+20\t1E+20\n2\t2\n' | "${eval_bin[@]}"); status=$?
expect "every line answered, the overflow in its place" $'12\noverflow\n4' "$out"
expect "and the status is 3" 3 $status
while IFS='|' read -r what status args; do
    # shellcheck disable=SC2086
    "${eval_bin[@]}" $args >/dev/null 2>&1
    expect "$what: status $status" "$status" $?
done <<'CASES'
an area that fits|0|3 4
an area too large|3|1E+20 1E+20
a number too large|3|--read 1E400
a number that fits|0|--read 1E30
CASES

# Through a pipe each line is answered before the next one is written, as a script talking to
# the program needs (a reply only at the end of the input would never come).
questions=$(mktemp -u) answers=$(mktemp -u)
mkfifo "$questions" "$answers"
"${eval_bin[@]}" <"$questions" >"$answers" &
eval_pid=$!
exec {to_eval}>"$questions" {from_eval}<"$answers"
for case in $'2\t3|6' $'4\t5|20'; do
    printf '%s\n' "${case%|*}" >&"$to_eval"
    IFS= read -r -t 60 answer <&"$from_eval" || answer="(none within 60 s)"
    expect "'${case%|*}' through a pipe is answered before the next line" "${case#*|}" "$answer"
done
exec {to_eval}>&-
wait "$eval_pid"
expect "and ends when the input does" 0 $?
exec {from_eval}<&-
rm -f "$questions" "$answers"
"${eval_bin[@]}" --separator "" 2.5 3 >/dev/null 2>&1; expect "empty separator is refused" 2 $?
"${eval_bin[@]}" 3 >/dev/null 2>&1; expect "one operand is a usage error" 2 $?
"${eval_bin[@]}" --write 7f800000 >/dev/null 2>&1; expect "infinity is no finite single" 2 $?
"${eval_bin[@]}" --write xyz >/dev/null 2>&1; expect "bad bits" 2 $?
"${eval_bin[@]}" --separator >/dev/null 2>&1; expect "separator without value" 2 $?

# A bad input is shown escaped: a pasted escape sequence must not reach the terminal.
err=$(printf '7f7fffff\n\033[2J\n' | "${eval_bin[@]}" --write 2>&1 >/dev/null); status=$?
expect "bad stdin bits end with status 2" 2 $status
expect "and are shown escaped" 'tavrel-eval: not the bits of a finite single: \x1b[2J' "$err"
err=$("${eval_bin[@]}" $'--\033]0;owned\a' 2>&1 >/dev/null)
check "an unknown option is shown escaped" grep -qF 'unknown option --\x1b]0;owned\x07' <<<"$err"
check "no raw control byte in any message" test "$(tr -d '\n' <<<"$err" | tr -d '[:print:]')" = ""
if [[ -w /dev/full ]]; then
    for args in "3 4" "--help" "--version"; do
        # shellcheck disable=SC2086  # the arguments are words in one string
        err=$("${eval_bin[@]}" $args 2>&1 >/dev/full); status=$?
        expect "'$args' with an output error is status 1" 1 $status
        expect "'$args' with an output error says so" "tavrel-eval: could not write the output" "$err"
    done
fi
if [[ ${eval_bin[-1]} != *.exe ]]; then
    # A folder as standard input cannot be read (EISDIR): said, and status 2.
    err=$("${eval_bin[@]}" 2>&1 >/dev/null </); status=$?
    expect "unreadable input is status 2" 2 $status
    expect "and says so" "tavrel-eval: could not read standard input" "$err"
fi

# At a terminal the first empty read ends the input, as for every filter: Ctrl+D on an empty line,
# or twice after an unfinished one (the first hands the line over without its line end).
if [[ ${eval_bin[-1]} != *.exe ]] && command -v tmux >/dev/null; then
    term_dir=$(mktemp -d)
    for keys in "unfinished|5 Tab 6 C-d C-d" "finished|5 Tab 6 Enter C-d"; do
        what=${keys%%|*} socket="$term_dir/tmux-$what"
        rm -f "$term_dir/status"
        # tmux runs the command through the default shell, from SHELL or else the login shell,
        # which may be unset or nologin (a build user's): a shell of the test's own.
        SHELL=/bin/sh tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 10 \
            "$(printf '%q ' "${eval_bin[@]}") >'$term_dir/out'; echo \$? >'$term_dir/status'"
        # Typing starts once the program waits at the terminal: its first read.
        wait_until 20 test -e "$term_dir/out"
        # shellcheck disable=SC2086  # the keys are words in one string
        tmux -S "$socket" send-keys ${keys#*|}
        check "a terminal's end of input after the $what line ends it" \
            wait_until 20 test -s "$term_dir/status"
        expect "and the $what line is answered" "30" "$(cat "$term_dir/out")"
        expect "with status 0" "0" "$(cat "$term_dir/status" 2>/dev/null)"
        tmux -S "$socket" kill-server 2>/dev/null
    done
    rm -rf "$term_dir"
fi

# A 1,000,000-character text is read whole (a seconds-long run here would mean quadratic time).
# Under Wine, beside sixty other tests, this once answered nothing at all, and said nothing of why:
# a wrong answer here says how the program ended and what it wrote on standard error.
long_text() {  # long_text WHAT WANTED PRODUCER: PRODUCER's output read by the program
    local what=$1 wanted=$2 errors got status
    errors=$(mktemp)
    got=$($3 | "${eval_bin[@]}" --read 2>"$errors")
    status=$?
    expect "$what" "$wanted" "$got"
    [[ $got == "$wanted" ]] ||
        printf '  it ended with status %s; on standard error: %q\n' "$status" "$(cat "$errors")"
    rm -f "$errors"
}
ones() { printf '%*s\n' 999999 '' | tr ' ' '1'; }
blanks_then_seven() { printf '%*s7\n' 999999 ''; }
long_text "long text" "overflow" ones
long_text "long text of blanks" "0x1.cp+2" blanks_then_seven

finish
