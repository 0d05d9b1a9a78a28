#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# release.sh [--source TARBALL] FOLDER: makes Tavrel's release and puts into FOLDER
#   tavrel-VERSION.tar.gz                the source: git archive of the commit checked out, or TARBALL
#   tavrel_VERSION_ARCH.deb              the Debian package, for each architecture
#                                        (TAVREL_DEB_ARCHITECTURES: amd64, and arm64 cross-built)
#   tavrel-VERSION-setup.exe             the Windows installer
#   tavrel-VERSION-windows-portable.zip  Tavrel.exe, tavrel-eval.exe, LICENSE.txt,
#                                        THIRD-PARTY-NOTICES.txt, README.txt
#   tavrel-VERSION-web.zip               the web page: site/, a static site to serve from any web
#                                        server (with the notices of what its module carries), and
#                                        beside it nginx.conf, a server block for it
#   DOWNLOAD.cdx.json                    beside each download but the source: its bill of materials
#                                        (CycloneDX 1.6): what it carries, by the linkers' maps
#   tavrel-VERSION-toolchain.txt         the versions of the Debian packages that made them
#                                        (scripts/toolchain.sh), which a rebuild needs
#   winget/Tavrel.Tavrel*.yaml           the winget manifests for the installer (placeholder address)
#   apt/                                 when signed: an apt repository of the packages, and its
#                                        tavrel.sources (scripts/apt-repository.sh)
#   signatures/NAME.p7s                  when signed: each Windows file's Authenticode signature
#   SHA256SUMS                           over all of them
#   SHA256SUMS.asc                       when signed: its OpenPGP signature
# Every file is built from the source tarball alone, in a folder of its own, so that what is
# released is what was committed; and to the same bytes by anyone, anywhere, at any time: the
# time stamps are the commit's time (SOURCE_DATE_EPOCH, read from the source tarball, whose
# members git archive dates by it) and no path of the build is kept. Two releases made on
# one day from two commits so carry two times: a server that dates and sizes files (a web
# server's Last-Modified and ETag) tells their files apart. NEWS's top entry must be for the
# version CMakeLists.txt gives; its date is the one the documents state. Outside a
# Git checkout (in an unpacked tarball) the tarball itself is the source: given with --source, or
# found beside the unpacked folder. Installs what it needs (not the test suite's Wine or X
# servers) and checks the package with lintian and hardening-check.
#
# Signing, where the environment names keys (none is ever stored in the repository or printed):
#   TAVREL_GPG_KEY               signs SHA256SUMS (gpg --detach-sign --armor --local-user)
#   TAVREL_SIGN_PKCS12, or TAVREL_SIGN_CERT and TAVREL_SIGN_KEY, with TAVREL_SIGN_PASSWORD_FILE
#   and TAVREL_SIGN_TIMESTAMP    Authenticode-sign Tavrel.exe and tavrel-eval.exe before they are
#                                packed, the uninstaller and the installer (scripts/authenticode.sh)
#   TAVREL_SIGNATURES=FOLDER     instead, puts these published signatures on the same files:
#                                a rebuild of a signed release (scripts/verify-release.sh)
# Without any of them the release is unsigned and has no signatures/ and no SHA256SUMS.asc.
set -euo pipefail
usage() { echo "usage: scripts/release.sh [--source TARBALL] FOLDER" >&2; exit 2; }
source_tarball=""
if [[ ${1:-} == --source ]]; then
    [[ $# -ge 2 ]] || usage
    source_tarball=$(realpath "$2")
    shift 2
fi
[[ $# -eq 1 && $1 != -* ]] || usage
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/ensure-packages.sh
source "$root/scripts/ensure-packages.sh"
ensure_packages "${TAVREL_RELEASE_PACKAGES[@]}" "${TAVREL_WEB_PACKAGES[@]}" "${TAVREL_ARM64_PACKAGES[@]}"
# The interpreters that make the release's files are the declared packages', by their paths, never
# the first python3 or node on PATH (pyenv's shims, a vendor's build), which the toolchain record
# would not name; a distribution may pass its own.
python=${TAVREL_PYTHON:-/usr/bin/python3}
export TAVREL_NODE=${TAVREL_NODE:-/usr/bin/node}  # tests/support/wasi-run.sh's, for make-page
[[ -z ${TAVREL_GPG_KEY:-} && -z ${TAVREL_APT_REBUILD:-} ]] || ensure_packages apt-utils

mkdir -p "$1"
out="$(cd "$1" && pwd)"
cd "$root"
# As dpkg-buildpackage does: CPack makes the package's folders with the builder's umask.
umask 022
# The version is project()'s, written once in CMakeLists.txt; NEWS's top entry, which dates the
# release, must be for it.
version=$(sed -n 's/^project(Tavrel VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
cmake -DNEWS=NEWS -DVERSION="$version" -P cmake/check_news.cmake
name="tavrel-$version"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A Git checkout of its own (an unpacked tarball inside another checkout is none).
if [[ -z $source_tarball && $(git rev-parse --show-toplevel 2>/dev/null) == "$root" ]]; then
    if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
        echo "note: changes not committed are not in the release, which is made from $(git rev-parse --short HEAD)" >&2
    fi
    from="commit $(git rev-parse --short HEAD)"
    # git archive writes the commit's time and fixed owners into the tar, modes 0755 and 0644
    # (tar.umask), and gzip -n no name or time.
    git -c tar.umask=022 archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$work/$name.tar.gz"
else
    [[ -n $source_tarball ]] || source_tarball="$(dirname "$root")/$name.tar.gz"
    [[ -f $source_tarball ]] || {
        echo "not a Git checkout, and no $source_tarball: give the source with --source TARBALL" >&2
        exit 2
    }
    from=$(basename "$source_tarball")
    cp "$source_tarball" "$work/$name.tar.gz"
fi
tar -xzf "$work/$name.tar.gz" -C "$work"
# The commit's time, as git archive dated every member: the same from a checkout and from its
# tarball, so that a rebuild from the tarball alone (verify-release.sh) dates its files alike. A
# time the environment gives would make a release that no rebuild from its tarball matches.
given=${SOURCE_DATE_EPOCH:-}
SOURCE_DATE_EPOCH=$("$python" -c 'import sys, tarfile; print(max(m.mtime for m in tarfile.open(sys.argv[1])))' \
    "$work/$name.tar.gz") || { echo "the source tarball gives no time" >&2; exit 1; }
[[ -z $given || $given == "$SOURCE_DATE_EPOCH" ]] ||
    echo "note: SOURCE_DATE_EPOCH=$given is not used: the release is dated by its commit, $SOURCE_DATE_EPOCH" >&2
export SOURCE_DATE_EPOCH
# The zips' members carry it too, where a zip can: its dates start in 1980.
export TAVREL_ZIP_EPOCH=$((SOURCE_DATE_EPOCH > 315532800 ? SOURCE_DATE_EPOCH : 315532800))

# Authenticode: the build runs the tarball's own authenticode.sh on each Windows file it makes.
sign_windows=()
if [[ -n ${TAVREL_SIGNATURES:-} ]]; then
    # A copy: the published folder may be the one this release replaces.
    cp -r "$TAVREL_SIGNATURES" "$work/published"
    export TAVREL_SIGN=attach TAVREL_SIGNATURES="$work/published"
elif [[ -n ${TAVREL_SIGN_PKCS12:-} || -n ${TAVREL_SIGN_CERT:-} ]]; then
    export TAVREL_SIGN=sign TAVREL_SIGNATURES="$work/signatures"
fi
if [[ -n ${TAVREL_SIGN:-} ]]; then
    ensure_packages osslsigncode
    sign_windows=(-DTAVREL_AUTHENTICODE="$work/$name/scripts/authenticode.sh")
fi

# The Linux programs and a package for each architecture: this machine's by its own compiler, any
# other by Debian's cross compiler, through the toolchain file named by its multiarch triplet.
debs=()
for arch in "${TAVREL_DEB_ARCHITECTURES[@]}"; do
    echo "Building the Linux programs and their package for $arch"
    cross=()
    if [[ $arch != "$(dpkg --print-architecture)" ]]; then
        cross=(--toolchain "$work/$name/cmake/$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null).cmake")
    fi
    cmake -S "$work/$name" -B "$work/linux-$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF \
        -DPython3_EXECUTABLE="$python" -DTAVREL_RELEASE_PATHS=ON \
        "${cross[@]}" >/dev/null
    cmake --build "$work/linux-$arch" >/dev/null
    (cd "$work/linux-$arch" && cpack -G DEB >/dev/null 2>&1) || { echo "cpack failed for $arch" >&2; exit 1; }
    debs+=("tavrel_${version}_$arch.deb")
    [[ -f $work/linux-$arch/${debs[-1]} ]] || { echo "cpack made no ${debs[-1]}" >&2; exit 1; }
done

echo "Building the Windows programs and the installer${TAVREL_SIGN:+ (Authenticode: $TAVREL_SIGN)}"
cmake -S "$work/$name" -B "$work/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF \
    -DPython3_EXECUTABLE="$python" -DTAVREL_RELEASE_PATHS=ON \
    "${sign_windows[@]}" --toolchain "$work/$name/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$work/windows" >/dev/null
setup="$name-setup.exe"
portable="$name-windows-portable.zip"
"$python" - "$work" "$name" "$version" "$portable" <<'PY'
# The portable zip: members in a fixed order, each with the release's date and fixed modes.
import os, sys, time, zipfile
work, name, version, portable = sys.argv[1:]
stamp = time.gmtime(int(os.environ["TAVREL_ZIP_EPOCH"]))[:6]
readme = open(f"{work}/windows/window/README.txt", encoding="utf-8").read()  # as the build wrote it
license_text = open(f"{work}/{name}/LICENSE", encoding="utf-8").read()
crlf = lambda text: text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
members = [
    ("Tavrel.exe", open(f"{work}/windows/window/Tavrel.exe", "rb").read()),
    ("tavrel-eval.exe", open(f"{work}/windows/cli/tavrel-eval.exe", "rb").read()),
    ("LICENSE.txt", crlf(license_text)),
    ("THIRD-PARTY-NOTICES.txt",
     open(f"{work}/windows/window/notices/portable/THIRD-PARTY-NOTICES.txt", "rb").read()),
    ("README.txt", crlf(readme)),
]
with zipfile.ZipFile(f"{work}/{portable}", "w") as archive:
    for member, data in members:
        info = zipfile.ZipInfo(f"{name}/{member}", date_time=stamp)
        info.create_system = 0  # MS-DOS: no Unix owner or mode
        info.external_attr = 0x20  # the archive attribute, as Windows' own zips set it
        info.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(info, data, compresslevel=9)
PY

echo "Building the web page"
cmake -S "$work/$name" -B "$work/web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF \
    -DPython3_EXECUTABLE="$python" -DTAVREL_RELEASE_PATHS=ON \
    --toolchain "$work/$name/cmake/wasm32-wasi.cmake" >/dev/null
cmake --build "$work/web" >/dev/null
web="$name-web.zip"
"$python" - "$work/web/window/web/site" "$name-web" "$work/$web" "$work/$name/packaging/web/nginx.conf" <<'PY'
# The site's files in name order under site/, the folder to serve, and nginx's server block
# beside it, never inside, where every server would hand it out; each with the release's date and
# mode 0644.
import os, sys, time, zipfile
site, folder, target, nginx = sys.argv[1:]
stamp = time.gmtime(int(os.environ["TAVREL_ZIP_EPOCH"]))[:6]
members = sorted([(f"site/{name}", os.path.join(site, name)) for name in os.listdir(site)] +
                 [("nginx.conf", nginx)])
with zipfile.ZipFile(target, "w") as archive:
    for member, path in members:
        info = zipfile.ZipInfo(f"{folder}/{member}", date_time=stamp)
        info.create_system = 3  # Unix, for the mode
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as data:
            archive.writestr(info, data.read(), compresslevel=9)
PY

for arch in "${TAVREL_DEB_ARCHITECTURES[@]}"; do
    echo "Checking the package for $arch"
    deb="$work/linux-$arch/tavrel_${version}_$arch.deb"
    lintian_status=0
    report=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
    grep -v 'running with root privileges' <<<"$report" || true
    ((lintian_status == 0)) || { echo "lintian finds errors or warnings in the $arch package" >&2; exit 1; }
    dpkg-deb -x "$deb" "$work/installed-$arch"
    # Fortified calls and control-flow protection are built in but need not show in the checker's
    # heuristics (docs/install-linux.md says why); PIE, stack protector, RELRO and BIND_NOW must.
    # (Its disassembler reads amd64 alone: for arm64 it says so, and finds the rest all the same.)
    hardening-check --quiet --nofortify --nocfprotection "$work/installed-$arch/usr/bin/tavrel" \
        "$work/installed-$arch/usr/bin/tavrel-eval" 2> >(grep -v "can't disassemble" >&2)
done

rm -rf "$out/signatures" "$out/SHA256SUMS.asc" "$out/winget" "$out"/*.cdx.json "$out"/*-toolchain.txt
cp "$work/$name.tar.gz" "$work/windows/window/$setup" "$work/$portable" "$work/$web" "$out/"
files=("$name.tar.gz" "${debs[@]}" "$setup" "$portable" "$web")
# Beside each download its bill of materials (CycloneDX): what its programs were linked from, by
# the linkers' own maps, and for the package what it depends on. And the versions of the
# toolchain that made them, which a rebuild needs to match them to the byte.
bom() { "$python" "$work/$name/packaging/notices/bom.py" "$1" "$version" "$out/$2" "$out/$2.cdx.json" "${@:3}"; }
windows_maps=("$work/windows/window/win32/tavrel.map" "$work/windows/cli/tavrel-eval.map")
for arch in "${TAVREL_DEB_ARCHITECTURES[@]}"; do
    deb="tavrel_${version}_$arch.deb" linux="$work/linux-$arch"
    cp "$linux/$deb" "$out/"
    bom deb "$deb" "$linux/window/qt/tavrel.map" "$linux/cli/tavrel-eval.map"
    files+=("$deb.cdx.json")
done
bom setup "$setup" "${windows_maps[@]}"
bom portable "$portable" "${windows_maps[@]}"
bom web "$web" "$work/web/window/web/tavrel-web.map"
bash "$work/$name/scripts/toolchain.sh" record "$out/$name-toolchain.txt"
files+=("$setup.cdx.json" "$portable.cdx.json" "$web.cdx.json" "$name-toolchain.txt")
# winget's manifests for the setup as released, signed or not.
"$python" "$work/$name/packaging/windows/winget/make_manifests.py" "$work/$name" "$out/$setup" \
    "$version" "$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)" "$out/winget"
files+=(winget/Tavrel.Tavrel.installer.yaml winget/Tavrel.Tavrel.locale.en-US.yaml winget/Tavrel.Tavrel.yaml)
# An apt repository only where the release is signed, as nothing else could vouch for it; or in a
# rebuild of a signed release (scripts/verify-release.sh), which makes all of it but the
# signatures to compare. Its signatures, like SHA256SUMS.asc, are not in SHA256SUMS.
rm -rf "$out/apt"
if [[ -n ${TAVREL_GPG_KEY:-} || -n ${TAVREL_APT_REBUILD:-} ]]; then
    bash "$work/$name/scripts/apt-repository.sh" "$SOURCE_DATE_EPOCH" "$out/apt" "${debs[@]/#/$out/}"
    # Every file apt-repository.sh made (its suite and architectures are its own), but the
    # signatures.
    mapfile -t apt_files < <(cd "$out" && find apt -type f ! -name InRelease ! -name Release.gpg |
        LC_ALL=C sort)
    files+=("${apt_files[@]}")
fi
if [[ -n ${TAVREL_SIGN:-} ]]; then
    mkdir -p "$out/signatures"
    for signed in Tavrel.exe tavrel-eval.exe Uninstall.exe "$setup"; do
        cp "$TAVREL_SIGNATURES/$signed.p7s" "$out/signatures/"
        files+=("signatures/$signed.p7s")
    done
fi
(cd "$out" && sha256sum "${files[@]}" >SHA256SUMS)
if [[ -n ${TAVREL_GPG_KEY:-} ]]; then
    gpg --batch --yes --detach-sign --armor --local-user "$TAVREL_GPG_KEY" \
        --output "$out/SHA256SUMS.asc" "$out/SHA256SUMS"
fi
echo "Tavrel $version, from $from, dated $(date -u -d "@$SOURCE_DATE_EPOCH" +%F):"
(cd "$out" && sed 's/^/  /' SHA256SUMS)
echo "in $out; check a download with: sha256sum -c SHA256SUMS${TAVREL_GPG_KEY:+, after gpg --verify SHA256SUMS.asc}"
