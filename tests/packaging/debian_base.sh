#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# debian_base.sh FOLDER: debootstraps the minimal Debian that the tests needing a fresh system
# each copy, once per run rather than once per test: Debian 12 for this machine, or the release
# and architecture that TAVREL_DEBIAN_SUITE and TAVREL_DEBIAN_ARCH name (tests/support/debian-root.sh).
# debian_base.sh --remove FOLDER: removes it once they have run. Needs root (else skipped, status
# 77), Debian's mirror, and for another architecture a machine that runs its programs (else
# skipped, saying why).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [[ $1 == --remove ]]; then
    rm -rf --one-file-system "$2" "$2.whole" "$2.debootstrap.log"
    exit
fi
# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"
# shellcheck source=tests/support/debian-root.sh
source "$root/tests/support/debian-root.sh"
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
packages_or_skip debootstrap
make_debian_base "$1"
finish
