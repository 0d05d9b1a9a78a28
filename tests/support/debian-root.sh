# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# shellcheck source=scripts/ensure-packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/ensure-packages.sh"
# Sourced by the tests that run commands as a user of a fresh minimal Debian would, after
# checks.sh; they need root (else they skip, status 77) and Debian's mirror. The release is
# $TAVREL_DEBIAN_SUITE (bookworm, Debian 12, unless it names another: trixie, Debian 13), for
# $TAVREL_DEBIAN_ARCH (this machine's, unless it names another that qemu runs: arm64):
#   make_debian_base FOLDER   makes debootstrap's minbase of that release in FOLDER afresh, and
#                             marks it whole; a failed check (its log's end shown) if not
#   make_debian_root FOLDER   a pristine minbase of it in FOLDER (any mount a killed run left
#                             goes first): a copy of the run's shared base, $TAVREL_DEBIAN_BASE,
#                             made once by the debian_base test, or made here where there is none;
#                             with /proc and /dev/pts, unmounted when the test ends, once every
#                             process still running inside it has been ended
#   in_system COMMAND         runs COMMAND with bash as root in it, in a plain environment
if [[ $EUID -ne 0 ]]; then
    echo "skipped: making a Debian system needs root"
    exit 77
fi
debian_suite=${TAVREL_DEBIAN_SUITE:-bookworm}
debian_arch=${TAVREL_DEBIAN_ARCH:-$(dpkg --print-architecture)}
mounted=()
# The processes whose root is the test's system: what its commands left running there (a gpg
# that an import started leaves its agent, with the system's /proc mounted under it).
system_processes() {
    local d
    for d in /proc/[0-9]*; do
        [[ $(readlink "$d/root" 2>/dev/null) == "$1" ]] && echo "${d#/proc/}"
    done
}
end_system_processes() {
    [[ -n ${system:-} && -d $system ]] || return 0
    local inside left
    inside=$(realpath "$system")
    mapfile -t left < <(system_processes "$inside")
    ((${#left[@]} == 0)) || kill "${left[@]}" 2>/dev/null
    wait_until 10 test -z "$(system_processes "$inside")" && return 0
    mapfile -t left < <(system_processes "$inside")
    ((${#left[@]} == 0)) || kill -KILL "${left[@]}" 2>/dev/null
}
unmount_debian_root() {
    local m
    ((${#mounted[@]} == 0)) || end_system_processes
    for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null; done
    mounted=()
}
trap unmount_debian_root EXIT

# A Debian for another architecture runs under qemu: where this machine cannot run its programs,
# the test is skipped, saying why.
runs_debian_arch() {
    [[ $debian_arch == "$(dpkg --print-architecture)" ]] && return 0
    local why
    packages_or_skip qemu-user-static binfmt-support
    why=$(ensure_emulation "$debian_arch") || { echo "skipped: $why"; exit 77; }
}

# The Debian archive this machine's apt installs from (a local mirror, a proxy, the packager's
# own), from its sources: the first one of a release that is not a security or updates suite,
# which holds every release. Never an address of the tests' own choosing.
debian_mirror() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' 2>/dev/null |
        awk '$3 == "deb" && $2 !~ /-(security|updates|backports)$/ { print $1; exit }'
}

make_debian_base() {
    local base=$1 mirror
    runs_debian_arch
    mirror=$(debian_mirror)
    [[ -n $mirror ]] || { echo "SKIP: this machine's apt sources name no Debian archive"; exit 77; }
    rm -rf --one-file-system "$base" "$base.whole" && mkdir -p "$(dirname "$base")"
    check "a minimal Debian $debian_suite for $debian_arch is made from $mirror" \
        debootstrap --variant=minbase --arch="$debian_arch" "$debian_suite" "$base" \
        "$mirror" >"$base.debootstrap.log" 2>&1
    [[ -x $base/usr/bin/apt-get ]] || { tail -20 "$base.debootstrap.log"; return 1; }
    touch "$base.whole"
}

make_debian_root() {
    system=$1
    local m base=${TAVREL_DEBIAN_BASE:-}
    runs_debian_arch
    while read -r m; do umount -l "$m"; done < <(awk -v s="$system/" 'index($2, s) == 1 { print $2 }' /proc/mounts)
    rm -rf --one-file-system "$system" && mkdir -p "$(dirname "$system")"
    if [[ -n $base && -e $base.whole ]]; then
        # A copy, not the base: each test changes its system, and the next must find it pristine.
        check "the run's minimal Debian $debian_suite for $debian_arch is copied" \
            cp -a --reflink=auto "$base" "$system" || return 1
    else
        make_debian_base "$system" || return 1
    fi
    for m in proc dev/pts; do
        mkdir -p "$system/$m"
        mount --bind "/$m" "$system/$m" && mounted+=("$system/$m")
    done
}

in_system() { chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive bash -c "$1"; }
