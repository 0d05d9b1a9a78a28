#!/usr/bin/env bash
# release.sh FOLDER: makes Tavrel's release from the commit checked out, and puts into FOLDER
#   tavrel-VERSION.tar.gz                the source (git archive of the commit)
#   tavrel_VERSION_ARCH.deb              the Debian package
#   tavrel-VERSION-setup.exe             the Windows installer
#   tavrel-VERSION-windows-portable.zip  Tavrel.exe, tavrel-eval.exe, LICENSE.txt, README.txt
#   SHA256SUMS                           over the four
# Every file is built from the source tarball alone, in a folder of its own, so that what is
# released is what was committed; and to the same bytes by anyone, anywhere, at any time: the
# time stamps are the release's date (SOURCE_DATE_EPOCH, by default the date of NEWS's top entry,
# which must be for the version CMakeLists.txt gives)
# and no path of the build is kept. Installs what it needs (not the test suite's Wine or X
# servers) and checks the package with lintian and hardening-check.
set -euo pipefail
[[ $# -eq 1 && $1 != -* ]] || { echo "usage: scripts/release.sh FOLDER" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
ensure_packages "${TAVREL_RELEASE_PACKAGES[@]}"

mkdir -p "$1"
out="$(cd "$1" && pwd)"
cd "$root"
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "note: changes not committed are not in the release, which is made from $(git rev-parse --short HEAD)" >&2
fi
# As dpkg-buildpackage does: CPack makes the package's folders with the builder's umask.
umask 022
# The version is project()'s, written once in CMakeLists.txt; NEWS's top entry, which dates the
# release, must be for it.
version=$(sed -n 's/^project(Tavrel VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
cmake -DNEWS=NEWS -DVERSION="$version" -P cmake/check_news.cmake
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l NEWS -S Timestamp)}
name="tavrel-$version"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# git archive writes the commit's time and fixed owners into the tar, and gzip -n no name or time.
git archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$work/$name.tar.gz"
tar -xzf "$work/$name.tar.gz" -C "$work"

echo "Building the Linux program and its package"
cmake -S "$work/$name" -B "$work/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF >/dev/null
cmake --build "$work/linux" >/dev/null
(cd "$work/linux" && cpack -G DEB >/dev/null 2>&1) || { echo "cpack failed" >&2; exit 1; }
deb="tavrel_${version}_$(dpkg --print-architecture).deb"

echo "Building the Windows programs and the installer"
cmake -S "$work/$name" -B "$work/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF \
    --toolchain "$work/$name/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$work/windows" >/dev/null
setup="$name-setup.exe"
portable="$name-windows-portable.zip"
python3 - "$work" "$name" "$version" "$portable" <<'PY'
# The portable zip: members in a fixed order, each with the release's date and fixed modes.
import os, sys, time, zipfile
work, name, version, portable = sys.argv[1:]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]  # zip starts in 1980
readme = open(f"{work}/{name}/packaging/windows/README.txt.in", encoding="utf-8").read()
license_text = open(f"{work}/{name}/LICENSE", encoding="utf-8").read()
crlf = lambda text: text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
members = [
    ("Tavrel.exe", open(f"{work}/windows/window/Tavrel.exe", "rb").read()),
    ("tavrel-eval.exe", open(f"{work}/windows/cli/tavrel-eval.exe", "rb").read()),
    ("LICENSE.txt", crlf(license_text)),
    ("README.txt", crlf(readme.replace("@VERSION@", version))),
]
with zipfile.ZipFile(f"{work}/{portable}", "w") as archive:
    for member, data in members:
        info = zipfile.ZipInfo(f"{name}/{member}", date_time=stamp)
        info.create_system = 0  # MS-DOS: no Unix owner or mode
        info.external_attr = 0x20  # the archive attribute, as Windows' own zips set it
        info.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(info, data, compresslevel=9)
PY

echo "Checking the package"
lintian_status=0
report=$(lintian --fail-on error,warning "$work/linux/$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$report" || true
((lintian_status == 0)) || { echo "lintian finds errors or warnings in the package" >&2; exit 1; }
dpkg-deb -x "$work/linux/$deb" "$work/installed"
# Fortified calls and control-flow protection are built in but need not show in the checker's
# heuristics (the README says why); PIE, stack protector, RELRO and BIND_NOW must.
hardening-check --quiet --nofortify --nocfprotection "$work/installed/usr/bin/tavrel"

cp "$work/$name.tar.gz" "$work/linux/$deb" "$work/windows/window/$setup" "$work/$portable" "$out/"
(cd "$out" && sha256sum "$name.tar.gz" "$deb" "$setup" "$portable" >SHA256SUMS)
echo "Tavrel $version, from $(git rev-parse --short HEAD), dated $(date -u -d "@$SOURCE_DATE_EPOCH" +%F):"
(cd "$out" && sed 's/^/  /' SHA256SUMS)
echo "in $out; check a download with: sha256sum -c SHA256SUMS"
