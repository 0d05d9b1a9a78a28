#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# install_commands_test.sh SCRATCH: docs/install-linux.md's commands, exactly as written there, in a
# fresh minimal Debian 12, or the release TAVREL_DEBIAN_SUITE names (debootstrap's minbase, what a
# container or a small server starts from): the build packages it names, the Debian package made and installed, the stripped install
# from source. Then on that minimal system: the programs answer, they are stripped, and
# fontconfig's sans-serif, which the boxes and buttons take, is a proportional face. Needs root
# (else skipped, status 77) and Debian's mirror; the system is a pristine copy in SCRATCH each run.
set -uo pipefail
scratch=$1
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"
# shellcheck source=tests/support/debian-root.sh
source "$root/tests/support/debian-root.sh"
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
packages_or_skip debootstrap git

make_debian_root "$scratch/system" || finish
system="$scratch/system"

# The user's machine: sudo, and the project's committed tree, as a fresh clone has it.
in_system "apt-get update -q && apt-get install -y -q sudo" >"$scratch/setup.log" 2>&1
rm -rf "$system/src" && mkdir -p "$system/src"
git -C "$root" archive HEAD | tar -x -C "$system/src"

# The commands, read from docs/install-linux.md: the package line of "What building needs", then
# every line of the page's shell blocks, in order. Each is run as written, in the source folder, a
# user answering yes where apt asks.
page="$root/docs/install-linux.md"
commands=$(awk '
    /^What building needs/ { line = 1 }
    line { text = text " " $0; if ($0 ~ /\.$/ || $0 == "") { line = 0 } }
    /^```sh$/ { block = 1; next }
    block && /^```$/ { block = 0; next }
    block { print }
    END {
        if (match(text, /`sudo apt install [^`]*`/)) print substr(text, RSTART + 1, RLENGTH - 2)
    }' "$page" | sed 's/[[:space:]]*#.*$//' | grep -v '^$')
# The package line first: it is what the others need.
commands=$(grep '^sudo apt install [a-z]' <<<"$commands"; grep -v '^sudo apt install [a-z]' <<<"$commands")
check "docs/install-linux.md gives its install commands" test "$(wc -l <<<"$commands")" -ge 4
n=0
while IFS= read -r command; do
    n=$((n + 1))
    echo "\$ $command"
    check "install command $n: $command" in_system "cd /src && yes | $command" \
        >"$scratch/command-$n.log" 2>&1 </dev/null || tail -20 "$scratch/command-$n.log"
done <<<"$commands"

# What they installed answers and is stripped, the package's and the source install's alike.
for program in /usr/bin/tavrel /usr/bin/tavrel-eval /usr/local/bin/tavrel /usr/local/bin/tavrel-eval; do
    check "$program is installed and stripped" in_system "file -L $program | grep -q ', stripped'"
done
expect "tavrel-eval from the package works out 2.5 by 3" "7.5" "$(in_system '/usr/bin/tavrel-eval 2.5 3')"
expect "tavrel-eval says the project's version" "tavrel-eval ${TAVREL_VERSION:?}" \
    "$(in_system '/usr/bin/tavrel-eval --version' | head -1)"
# The window, offscreen: still running after 3 s (timeout's 124) is a start that worked.
expect "the window starts and runs" 124 \
    "$(in_system 'QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/tavrel >/dev/null 2>&1; echo $?')"
# The controls' sans-serif: proportional (DejaVu Sans), not a monospaced face.
sans=$(in_system "fc-match -f '%{family[0]}|%{spacing}' sans-serif")
check "fontconfig's sans-serif on the minimal system is proportional ($sans)" \
    test "${sans#*|}" != 100 -a "${sans%%|*}" != "Liberation Mono"
# The prompts' narrow face comes with the package's own dependencies, where apt installs no
# recommends too: Debian 13's fonts-liberation 2 has it no longer and only recommends the package
# that has it now. The fonts removed (and the package with them), the package installed again.
in_system "apt-get purge -y -q \$(dpkg-query -W -f='\${binary:Package}\n' 'fonts-liberation*') &&
    apt-get autoremove -y -q && apt-get install -y -q --no-install-recommends /src/build-deb/tavrel_*.deb" \
    >"$scratch/fonts.log" 2>&1 ||
    tail -20 "$scratch/fonts.log"
expect "the package alone brings Liberation Sans Narrow, the prompts' face" "Liberation Sans Narrow" \
    "$(in_system "fc-match -f '%{family[0]}' 'Liberation Sans Narrow'")"
finish
