#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# debian_suite_test.sh SCRATCH: the project's own tests on the Debian release TAVREL_DEBIAN_SUITE
# names (Debian 13: Qt 6.8, GCC 14, its lintian and AppStream), in a fresh minimal system of it:
# the committed tree built by the linux preset there, its unit label, the real window's X11
# tests and the package's checks (lintian, appstreamcli and desktop-file-validate of that
# release). The format and shell checks are left out: they judge the project's own tools'
# versions, not the release's. Needs root (else skipped, 77) and the Debian archive of this
# machine's apt sources.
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
git -C "$root" rev-parse --verify -q HEAD >/dev/null || { echo "SKIP: not a Git checkout"; exit 77; }

make_debian_root "$scratch/system" || finish
system="$scratch/system"
# What the linux preset's build, its unit and X11 labels and the package's checks need, by that
# release's names; the prompts' narrow face from the package Debian 13 has it in.
needs="cmake ninja-build g++ pkgconf qt6-base-dev qt6-base-private-dev libgtest-dev locales
       fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-liberation-sans-narrow
       fonts-urw-base35 python3 python3-pyatspi tmux libbenchmark-dev libx11-dev libxdamage-dev
       dpkg-dev file lintian devscripts appstream desktop-file-utils xvfb xdotool x11-utils
       imagemagick openbox xclip dbus-daemon at-spi2-core git"
check "the build and test packages install" \
    in_system "apt-get update -q && apt-get install -y -q --no-install-recommends $(echo $needs)" \
    >"$scratch/install.log" 2>&1 || tail -20 "$scratch/install.log"
rm -rf "$system/src" && mkdir -p "$system/src"
git -C "$root" archive HEAD | tar -x -C "$system/src"
check "the linux preset configures and builds" \
    in_system "cd /src && cmake --preset linux && cmake --build build" >"$scratch/build.log" 2>&1 ||
    tail -30 "$scratch/build.log"
label() { # label WHAT SELECTION...: the tests selected, by ctest's options
    local what=$1 log=$scratch/${1// /-}.log
    shift
    check "$what pass on $debian_suite" in_system "cd /src && ctest --test-dir build $* --no-tests=error --output-on-failure -j \$(nproc)" \
        >"$log" 2>&1 || grep -E '^FAIL|FAIL!|Actual|Expected|^[EW]: |\(Failed\)|\(Timeout\)|tests passed' "$log"
}
label "the unit tests" -L unit -E "'^(clang_format|shellcheck)$'"
label "the window's X11 tests" -L x11 -LE a11y
label "the package's checks" -R "'^(deb_package|metainfo_valid|desktop_file_valid)$'"
finish
