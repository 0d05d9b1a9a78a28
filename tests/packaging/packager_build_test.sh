#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# packager_build_test.sh SOURCE SCRATCH: Tavrel built and tested as a distribution not Debian's
# builds it: plain cmake out of tree with a distribution's flags (fortify level 3 as Fedora's and
# Arch's, debug information), its own documents' folder and BUILD_TESTING=ON, on a machine
# without dpkg (hidden in a mount namespace of the test's own), offline (a network namespace with
# no way out), as an unprivileged user, from a read-only source. It must configure, build without
# a warning, pass the unit label, and install where the flags say. Needs root to make the
# namespaces (else skipped, 77); everything it mounts goes with them.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"

if [[ $1 != --inside ]]; then
    source_dir=$(realpath "$1") scratch=$2
    [[ $(id -u) -eq 0 ]] || { echo "SKIP: needs root for its mount and network namespaces"; exit 77; }
    rm -rf "$scratch" && mkdir -p "$scratch/src" "$scratch/build" "$scratch/home" "$scratch/logs"
    chown nobody: "$scratch/build" "$scratch/home" "$scratch/logs"
    # shellcheck disable=SC2016  # expanded by the namespace's shell
    exec unshare --mount --net --fork bash -c '
        set -e
        mount --make-rprivate /
        mount --bind "$1" "$2/src" && mount -o remount,bind,ro "$2/src"
        for tool in /usr/bin/dpkg /usr/bin/dpkg-*; do mount --bind /dev/null "$tool"; done
        exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i PATH=/usr/bin:/bin HOME="$2/home" LANG=C.UTF-8 bash "$3" --inside "$2"' \
        packager "$source_dir" "$scratch" "$here/packager_build_test.sh"
fi

# Inside: nobody, no dpkg, no network, the source read-only at $scratch/src.
src=$2/src build=$2/build logs=$2/logs install=$2/logs/install
check "dpkg cannot be run here" test ! -x /usr/bin/dpkg
check "nor the source written" sh -c "! touch '$src/.written' 2>/dev/null"
check "nor the network reached" sh -c "! getent ahosts deb.debian.org >/dev/null 2>&1 || ! timeout 5 bash -c ': </dev/tcp/deb.debian.org/80' 2>/dev/null"
export CXXFLAGS="-O2 -g -Wp,-D_FORTIFY_SOURCE=3 -fstack-protector-strong -fstack-clash-protection"
export LDFLAGS="-Wl,-z,relro,-z,now"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_DOCDIR=share/doc/tavrel-packaged -DBUILD_TESTING=ON >"$logs/configure.log" 2>&1
check "configure succeeds without dpkg" test $? -eq 0 || tail -20 "$logs/configure.log"
check "and says the Debian tests are left out" grep -q "dpkg not found" "$logs/configure.log"
cmake --build "$build" >"$logs/build.log" 2>&1
check "the build succeeds" test $? -eq 0 || tail -20 "$logs/build.log"
check "without a warning under the distribution's flags ($(grep -c 'warning:' "$logs/build.log"))" \
    sh -c "! grep -m5 'warning:' '$logs/build.log'"
check "the unit label passes" ctest --test-dir "$build" -L unit --no-tests=error -j "$(nproc)" \
    >"$logs/ctest.log" 2>&1 || grep -E '\(Failed\)|\(Timeout\)|tests passed' "$logs/ctest.log"
DESTDIR="$install" cmake --install "$build" >"$logs/install.log" 2>&1
check "the documents where CMAKE_INSTALL_DOCDIR says" \
    test -f "$install/usr/share/doc/tavrel-packaged/copyright"
check "the manual pages as they are, for the distribution to compress" \
    test -f "$install/usr/share/man/man1/tavrel.1" -a -f "$install/usr/share/man/man1/tavrel-eval.1"
check "no maintainer's tool installed" test ! -e "$install/usr/bin/make-icons"
finish
