#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# dpkg_instances_test.sh SCRATCH: what the scripts and the notices read of dpkg where a library is
# installed for one architecture, for two (multiarch, as the arm64 build installs them), or is
# Architecture: all; from a stand-in dpkg-query that answers as dpkg does, one instance a record.
# dpkg-query -W NAME answers for every installed instance: a format without a line end ran two
# together ("installedinstalled", "2.36-9+deb12u152.36-9+deb12u15").
set -uo pipefail
scratch=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
rm -rf "$scratch" && mkdir -p "$scratch/bin"

# The installed instances (name, architecture, version) and the files they hold.
cat >"$scratch/installed" <<'TABLE'
cmake amd64 3.25.1-1
libc6-dev amd64 2.36-9+deb12u15
libc6-dev arm64 2.36-9+deb12u15
libstdc++-12-dev amd64 12.2.0-14
libstdc++-12-dev arm64 12.2.0-14
qt6-base-dev arm64 6.4.2+dfsg-10
nsis-common all 3.08-3+deb12u1
TABLE
cat >"$scratch/files" <<'TABLE'
/usr/lib/x86_64-linux-gnu/crt1.o libc6-dev:amd64
/usr/lib/aarch64-linux-gnu/crt1.o libc6-dev:arm64
/usr/share/nsis/Stubs/lzma-x86-unicode nsis-common
TABLE
cat >"$scratch/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# dpkg-query -W -f=FORMAT NAME[:ARCH] and dpkg-query -S PATH, from the tables beside this folder.
table=$(dirname "$0")/..
if [[ $1 == -S ]]; then
    owner=$(awk -v p="$2" '$1 == p { print $2 }' "$table/files")
    [[ -n $owner ]] || { echo "dpkg-query: no path found matching pattern $2" >&2; exit 1; }
    echo "$owner: $2"
    exit 0
fi
format=${2#-f=} name=${3%%:*} arch=
[[ $3 == *:* ]] && arch=${3#*:}
found=0
while read -r n a v; do
    [[ $n == "$name" && ( -z $arch || $a == "$arch" ) ]] || continue
    found=1
    out=${format//'${db:Status-Status}'/installed}
    out=${out//'${Version}'/$v}
    out=${out//'${Architecture}'/$a}
    printf '%b' "$out"
done <"$table/installed"
((found)) || { echo "dpkg-query: no packages found matching $3" >&2; exit 1; }
FAKE
printf '#!/bin/sh\n[ "$1" = --print-architecture ] && echo amd64\n' >"$scratch/bin/dpkg"
chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/dpkg"
export PATH="$scratch/bin:$PATH"

# Whether ensure_packages takes each as installed: a bare name is the machine's own architecture's.
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
while read -r package want why; do
    got=missing
    _installed_instance "$package" && got=installed
    expect "$package is $want ($why)" "$want" "$got"
done <<'CASES'
cmake installed one architecture, the machine's
cmake:arm64 missing one architecture, not the one asked for
libc6-dev installed two architectures, a bare name
libc6-dev:arm64 installed two architectures, the other one
libc6-dev:armhf missing two architectures, neither of them
qt6-base-dev missing only another architecture's
qt6-base-dev:arm64 installed only another architecture's, asked by it
nsis-common installed Architecture: all
nsis-common:arm64 installed Architecture: all, for any architecture
nothing-such missing not installed at all
CASES

# The toolchain record: one version for a library installed for two architectures.
bash "$root/scripts/toolchain.sh" record "$scratch/record"
expect "the record gives a two-architecture library one version" "libstdc++-12-dev 12.2.0-14" \
    "$(grep '^libstdc++-12-dev ' "$scratch/record")"

# The notices and bills: the instance that holds the file, its version and architecture alone.
/usr/bin/python3 - "$root/packaging/notices" >"$scratch/notices" 2>&1 <<'PYTHON'
import sys
sys.path.insert(0, sys.argv[1])
import bom
import notices
for path in ["/usr/lib/x86_64-linux-gnu/crt1.o", "/usr/lib/aarch64-linux-gnu/crt1.o",
             "/usr/share/nsis/Stubs/lzma-x86-unicode"]:
    instance = notices.owner_of(path)
    print(notices.package_of(instance), instance, notices.version_of(instance),
          bom.architecture_of(instance))
try:
    notices.version_of("libc6-dev")
    print("a bare two-architecture name answered")
except SystemExit as refused:
    print("refused:", refused)
PYTHON
expect "the notices read each instance alone" "libc6-dev libc6-dev:amd64 2.36-9+deb12u15 amd64
libc6-dev libc6-dev:arm64 2.36-9+deb12u15 arm64
nsis-common nsis-common 3.08-3+deb12u1 all
refused: dpkg-query answers 2 versions of libc6-dev, not one" "$(cat "$scratch/notices")"
finish
