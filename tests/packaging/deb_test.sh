#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# deb_test.sh BUILD_DIR SCRATCH: builds the Debian package, checks its name, its control fields
# and that every file lies where the desktop looks for it (and nothing more), runs lintian and
# hardening-check on it, then starts the packaged program under Xvfb and waits for its window.
set -uo pipefail
build=$1 scratch=$2
here="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=tests/support/xvfb-session.sh
source "$here/../support/xvfb-session.sh"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"

rm -rf "$scratch" && mkdir -p "$scratch"
cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1
deb="$scratch/out/tavrel_${TAVREL_VERSION:?}_${TAVREL_DEB_ARCH:?}.deb"
check "cpack made $deb" test -f "$deb"
[[ -f $deb ]] || { cat "$scratch/cpack.log"; finish; }

control=$(dpkg-deb -f "$deb")
check "maintainer at an address nobody can own" \
    grep -qx 'Maintainer: The Tavrel developers <developers@tavrel.invalid>' <<<"$control"
check "native on Wayland where the desktop has it" grep -qx 'Recommends: qt6-wayland' <<<"$control"
check "computed library dependencies" grep -q '^Depends: .*libqt6widgets6 (>= ' <<<"$control"
check "the prompts' face on Debian 12 and 13, and a proportional sans-serif for the boxes" \
    grep -qF 'fonts-liberation-sans-narrow | fonts-liberation (<< 1:2), fonts-dejavu-core' <<<"$control"
check "version $TAVREL_VERSION" grep -qx "Version: $TAVREL_VERSION" <<<"$control"

dpkg-deb -x "$deb" "$scratch/root"
expected="./usr/bin/tavrel
./usr/bin/tavrel-eval
./usr/share/applications/org.tavrel.Tavrel.desktop
./usr/share/doc/tavrel/changelog.gz
./usr/share/doc/tavrel/copyright
./usr/share/icons/hicolor/16x16/apps/org.tavrel.Tavrel.png
./usr/share/icons/hicolor/32x32/apps/org.tavrel.Tavrel.png
./usr/share/icons/hicolor/48x48/apps/org.tavrel.Tavrel.png
./usr/share/icons/hicolor/scalable/apps/org.tavrel.Tavrel.svg
./usr/share/man/man1/tavrel-eval.1.gz
./usr/share/man/man1/tavrel.1.gz
./usr/share/metainfo/org.tavrel.Tavrel.metainfo.xml"
actual=$(cd "$scratch/root" && find . -type f | LC_ALL=C sort)
check "exactly the expected files" test "$actual" = "$expected"
[[ "$actual" == "$expected" ]] || diff <(echo "$expected") <(echo "$actual")
for size in 16 32 48; do
    check "${size}px icon is ${size}x${size}" test "$(identify -format '%wx%h' \
        "$scratch/root/usr/share/icons/hicolor/${size}x${size}/apps/org.tavrel.Tavrel.png")" = "${size}x${size}"
done
# No web or mail address may stand where a desktop or a software centre would follow it, but the
# project's own home page where packaging/project-home.txt names one, and mail under the reserved
# .invalid domain (the project owns no mail domain).
home=$(grep -v '^#' "$here/../../packaging/project-home.txt" | grep -m1 . || true)
addresses=$( (echo "$control"; cat "$scratch/root/usr/share/applications/"* \
    "$scratch/root/usr/share/metainfo/"*) | grep -Eo '[a-z]+://[^ <"]*|[^ <>"]+@[^ <>"]+' |
    grep -v '@tavrel\.invalid$' | grep -vxF "${home:-(no home page)}")
check "no web or mail address (${addresses:-none})" test -z "$addresses"
check "desktop file names the installed icon and program" \
    grep -qx 'Icon=org.tavrel.Tavrel' "$scratch/root/usr/share/applications/org.tavrel.Tavrel.desktop"

# Debian's own checkers. lintian: not one error or warning (its informational and pedantic notes
# are shown, not failed on). hardening-check: PIE, stack protector, RELRO and BIND_NOW on both
# programs; fortify, stack clash and control flow are shown but not required (docs/install-linux.md says why).
# While no home page is set, Debian 13's AppStream 1.0 warns url-homepage-missing, and its
# lintian then appstream-metadata-validation-failed: that one warning, and only then, is expected
# (docs/releasing.md).
lintian --info --pedantic "$deb" >"$scratch/lintian.txt" 2>&1
cat "$scratch/lintian.txt"
unexpected=$(grep -E '^[EW]: ' "$scratch/lintian.txt")
if [[ -z $home ]] && grep -q url-homepage-missing <<<"$(appstreamcli validate --no-net \
    "$scratch/root/usr/share/metainfo/"*.xml 2>&1)"; then
    unexpected=$(grep -Ev ': (appstream-metadata-validation-failed|url-homepage-missing)( |$)' <<<"$unexpected")
fi
check "lintian finds no error or warning" test -z "$unexpected"
check "the copyright file is machine-readable and carries the licence" \
    grep -q '^License: Expat$' "$scratch/root/usr/share/doc/tavrel/copyright"
check "the man page says the program takes no arguments" \
    sh -c "zcat '$scratch/root/usr/share/man/man1/tavrel.1.gz' | grep -q 'takes no arguments'"
check "the command-line program's man page gives its statuses" \
    sh -c "zcat '$scratch/root/usr/share/man/man1/tavrel-eval.1.gz' | grep -q 'at least one overflowed'"
check "the packaged command-line program answers" test "$("$scratch/root/usr/bin/tavrel-eval" 3 4)" = 12
# Debian 13's hardening-check also looks for AArch64's branch protection, which it reports missing
# on x86 and which Debian 12's arm64 start files keep from being marked (docs/install-linux.md):
# shown, not required, where the checker has it.
optional=(--nofortify --nocfprotection)
checker=$(hardening-check --help 2>&1)  # read whole: grep -q in a pipe would SIGPIPE it
grep -q -- --nobranchprotection <<<"$checker" && optional+=(--nobranchprotection)
for program in "$scratch/root/usr/bin/tavrel" "$scratch/root/usr/bin/tavrel-eval"; do
    hardening-check "${optional[@]}" "$program"
    check "$(basename "$program") is hardened" hardening-check --quiet "${optional[@]}" "$program"
done

if start_xvfb; then
    "$scratch/root/usr/bin/tavrel" 2>"$scratch/stderr.txt" &
    app=$!
    window=$(tavrel_window)
    check "the packaged program shows its window" test -n "$window"
    # Docks on X11 tie a window to its menu entry by WM_CLASS's class and StartupWMClass.
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$scratch/root/usr/share/applications/org.tavrel.Tavrel.desktop")
    expect "the menu entry names the window's class" "WM_CLASS(STRING) = \"tavrel\", \"$wm_class\"" \
        "$(xprop -id "$window" WM_CLASS)"
    kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
    stop_xvfb
else
    check "Xvfb starts" false
fi
finish
