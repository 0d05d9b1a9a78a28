# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash disable=SC2034  # the package lists are read by the scripts that source this
# Sourced by the scripts that build: installs the Debian packages the project needs, once, and
# configures the build folders.
#   ensure_packages PKG...   installs those not yet installed, and says which.
#   packages_or_skip PKG...  for the tests, which install nothing: where any is missing, says
#                            which and ends the test as skipped (77); ./test.sh installs them first

# _installed_instance PKG: whether PKG is installed: PKG:ARCH for that architecture, a bare name
# for the machine's own; an Architecture: all package is installed for every one. dpkg-query
# answers for every installed instance of a name, one line each here: a library multiarch
# installs for two architectures has two, which a format without a line end would run together
# ("installedinstalled").
# The answer is read whole before it is searched: grep -q in a pipe would stop at the first match,
# and under pipefail dpkg-query's SIGPIPE on the next line would make an installed package missing.
_installed_instance() {
    local name=${1%%:*} arch=${1#*:} answer
    [[ $1 == *:* ]] || arch=$(dpkg --print-architecture)
    answer=$(dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$name" 2>/dev/null)
    grep -qxE "installed ($arch|all)" <<<"$answer"
}

_missing_packages() {
    local pkg
    for pkg in "$@"; do
        _installed_instance "$pkg" || echo "$pkg"
    done
}

packages_or_skip() {
    local missing=()
    mapfile -t missing < <(_missing_packages "$@")
    ((${#missing[@]} == 0)) && return 0
    echo "SKIP: missing: the test needs Debian packages that are not installed: ${missing[*]}"
    exit 77
}

ensure_packages() {
    local missing=()
    mapfile -t missing < <(_missing_packages "$@")
    ((${#missing[@]} == 0)) && return 0
    # One install at a time: tests that run side by side (two fresh Debian bases, say) may each
    # find a package missing, and a second apt-get would fail on the first one's lock. The lock
    # is taken, the packages looked at again, and only what is still missing installed.
    (
        flock 9
        _install_packages "$@"
    ) 9>>"${TMPDIR:-/tmp}/tavrel-packages.lock"
}

_install_packages() {
    local missing=() sudo=() arch
    mapfile -t missing < <(_missing_packages "$@")
    ((${#missing[@]} == 0)) && return 0
    echo "Installing missing Debian packages: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "error: not root and no sudo to install them" >&2; return 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    # A package of another architecture (qt6-base-dev:arm64) needs that architecture added to
    # dpkg first (multiarch), so that apt reads its lists.
    for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u); do
        if [[ $arch != "$(dpkg --print-architecture)" ]] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            echo "Adding the $arch architecture to dpkg, for its libraries"
            "${sudo[@]}" dpkg --add-architecture "$arch" || return 1
        fi
    done
    # Another apt (the desktop's own updates) may hold dpkg's lock for a while: wait for it.
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null || return 1
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${missing[@]}" || return 1
}

# ensure_emulation ARCH: this machine runs ARCH's programs as its own (so that a script, and a
# whole Debian for ARCH in a chroot, can), through qemu's user-mode emulator registered with the
# kernel; status 1, saying why, where it cannot. Registering needs root: binfmt_misc is mounted
# where it is not, and qemu's entry for ARCH enabled.
ensure_emulation() {
    [[ $1 == "$(dpkg --print-architecture)" ]] && return 0
    local cpu entry
    cpu=$(dpkg-architecture -a "$1" -qDEB_HOST_GNU_CPU 2>/dev/null)
    entry=/proc/sys/fs/binfmt_misc/qemu-$cpu
    if [[ $(head -1 "$entry" 2>/dev/null) != enabled ]]; then
        local sudo=()
        [[ $(id -u) -eq 0 ]] || sudo=(sudo -n)
        [[ -e /proc/sys/fs/binfmt_misc/register ]] ||
            "${sudo[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null
        "${sudo[@]}" update-binfmts --enable "qemu-$cpu" >/dev/null 2>&1
    fi
    [[ $(head -1 "$entry" 2>/dev/null) == enabled ]] && return 0
    echo "this machine cannot run $1 programs: the kernel has no qemu-$cpu entry in binfmt_misc" \
        "(qemu-user-static and binfmt-support register it, as root, where binfmt_misc can be mounted)"
    return 1
}

# What building the program needs (./run.sh), with the fonts the package depends on.
TAVREL_BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev fonts-dejavu-core fonts-liberation)

# What the tests need besides: GoogleTest, Qt's private headers (to switch accessibility on in
# the widget test), a German locale to compile, a private X server, a way to type into it and to read its windows'
# properties (xprop), screenshots, and the tools that check and build the desktop files and the
# Debian package (dpkg-dev and file let cpack compute its dependencies). clang and its runtime bring libFuzzer and the sanitizers, llvm
# the symbolizer that their reports (and the one leak suppression) need; clang-format checks the
# style and shellcheck the shell scripts; D-Bus, AT-SPI and pyatspi let a test read the window as a screen reader does; Weston and
# Qt's Wayland platform run it natively on Wayland; lintian and devscripts' hardening-check judge
# the package; the URW fonts stand in for a desktop without Liberation Sans Narrow, and DejaVu's
# condensed face (fonts-dejavu-extra) for one with DejaVu alone; Openbox frames
# the window on small screens as a desktop's window manager does; xclip reads the clipboard; tmux
# gives tavrel-eval a terminal to read from; gnupg, openssl and osslsigncode make throwaway keys and
# sign and verify a release with them; Orca and speech-dispatcher are the screen reader a blind user
# hears; Python's YAML and JSON Schema read the winget manifests against winget's schemas; LLVM's
# libc++ builds the number rules on a standard library without floating-point from_chars; reuse
# checks that every file says its licence; Google Benchmark and XDamage build the benchmarks, which
# the tests run once each; debootstrap, git and apt-utils make the fresh Debian roots the package's
# install and apt repository are tried in (the tests install nothing themselves).
TAVREL_TEST_PACKAGES=(libgtest-dev qt6-base-private-dev locales fonts-dejavu-extra debootstrap git
                      apt-utils
                      xvfb xdotool x11-utils imagemagick desktop-file-utils appstream dpkg-dev file
                      clang clang-format shellcheck libclang-rt-14-dev llvm dbus-daemon at-spi2-core
                      python3-pyatspi weston qt6-wayland lintian devscripts fonts-urw-base35
                      openbox xclip tmux gnupg openssl osslsigncode orca speech-dispatcher
                      python3-yaml python3-jsonschema libc++-14-dev libc++abi-14-dev reuse
                      libbenchmark-dev libxdamage-dev)

# What the Windows program's cross-build and its tests under Wine need: mingw-w64 with the posix
# thread model, GoogleTest's sources, Wine (64-bit alone: the programs are 64-bit) with its own
# fonts (Tahoma as the UI font, as on Windows), NSIS, and Python for the step that points the
# programs at their load configuration (cmake/pe_load_config.py).
TAVREL_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine nsis python3)

# What the web page's build needs: clang-14 and lld-14 with the WebAssembly C and C++ libraries
# and clang's builtins for wasm32-wasi, binaryen's wasm-opt, which optimises the module, and Node
# to run the page generator (and the tests) under WASI. Its tests besides: GoogleTest's sources, Debian's Chromium and Firefox ESR, and Python's
# WebSocket client for their protocols; WebKitGTK's MiniBrowser and its WebDriver, for WebKit, and
# its GObject bindings for Python, for what WebDriver cannot do there (zoom, a script run first);
# Pillow to read the screenshots' pixels.
TAVREL_WEB_PACKAGES=(clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
                     libclang-rt-14-dev-wasm32 binaryen nodejs)
TAVREL_WEB_TEST_PACKAGES=(googletest chromium firefox-esr python3-websocket webkit2gtk-driver
                          libwebkit2gtk-4.1-0 gir1.2-webkit2-4.1 python3-gi
                          python3-gi-cairo python3-pil)

# The architectures each release packages for Debian: the build machine's own (amd64), and any
# other cross-built from it with the CMake toolchain file named by its multiarch triplet
# (cmake/aarch64-linux-gnu.cmake for arm64).
TAVREL_DEB_ARCHITECTURES=(amd64 arm64)

# What cross-building the Linux program for arm64 needs (the linux-arm64 preset): Debian's cross
# compiler, and Qt's arm64 libraries beside the host's through multiarch (Qt's code generators are
# the host's). Its tests besides: Qt's private headers for arm64, and qemu's user-mode emulator,
# registered with the kernel (binfmt-support) so that a script, or a whole arm64 Debian, runs
# arm64 programs as it runs its own.
TAVREL_ARM64_PACKAGES=(crossbuild-essential-arm64 qt6-base-dev:arm64)
TAVREL_ARM64_TEST_PACKAGES=(qt6-base-private-dev:arm64 qemu-user-static binfmt-support)

# What making a release needs (scripts/release.sh): both programs' builds without their tests,
# git for the source tarball, dpkg-dev and file for the package, lintian and devscripts'
# hardening-check to judge it. Neither Wine nor the test suite's X servers and fonts.
TAVREL_RELEASE_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev git dpkg-dev
                         file g++-mingw-w64-x86-64-posix nsis python3 lintian devscripts)

# The packages whose versions decide a release's bytes, which each release records
# (scripts/toolchain.sh): the compilers, linkers and libraries built in or linked against, the
# tools that pack and sign the downloads. Their dependencies follow from these. A library that
# multiarch installs for two architectures is named with each.
TAVREL_TOOLCHAIN_PACKAGES=(cmake ninja-build gcc-12 g++-12 binutils libc6-dev:amd64 libstdc++-12-dev
                           libgcc-12-dev qt6-base-dev:amd64 qt6-base-dev-tools libqt6core6:amd64
                           libqt6gui6:amd64 libqt6widgets6:amd64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                           binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev nsis nsis-common
                           clang-14 lld-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
                           libclang-rt-14-dev-wasm32 binaryen nodejs python3 dpkg-dev gzip osslsigncode
                           gnupg apt-utils gcc-12-aarch64-linux-gnu g++-12-aarch64-linux-gnu
                           binutils-aarch64-linux-gnu libc6-dev-arm64-cross
                           libstdc++-12-dev-arm64-cross libgcc-12-dev-arm64-cross
                           qt6-base-dev:arm64 libqt6core6:arm64 libqt6gui6:arm64
                           libqt6widgets6:arm64)

# configure_tree FOLDER: configures that build folder, once, from its preset in CMakePresets.json,
# so that every script that uses a folder gets the same one: build is the linux preset's, and
# build-NAME the preset NAME's.
configure_tree() {
    local root preset
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    [[ -f "$root/$1/build.ninja" ]] && return 0
    if [[ $1 == build ]]; then preset=linux; else preset=${1#build-}; fi
    (cd "$root" && cmake --preset "$preset" >/dev/null)
}
