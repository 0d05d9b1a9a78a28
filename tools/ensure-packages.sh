# Sourced by run.sh and test.sh: installs the Debian packages the project needs, once.
#   ensure_packages PKG...   installs those not yet installed, and says which.

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]]; then
            missing+=("$pkg")
        fi
    done
    ((${#missing[@]} == 0)) && return 0

    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "error: not root and no sudo to install them" >&2; return 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q >/dev/null || return 1
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
}

# What building the program and its tests needs.
TAVREL_BUILD_PACKAGES=(cmake ninja-build g++ pkgconf libgtest-dev qt6-base-dev qt6-base-private-dev locales
                       fonts-dejavu-core fonts-liberation)

# What the tests need besides: a private X server, a way to type into it, screenshots, and the
# tools that check and build the desktop files and the Debian package (dpkg-dev and file let
# cpack compute its dependencies). clang and its runtime bring libFuzzer and the sanitizers, llvm
# the symbolizer that their reports (and the one leak suppression) need; clang-format checks the
# style; D-Bus, AT-SPI and pyatspi let a test read the window as a screen reader does.
TAVREL_TEST_PACKAGES=(xvfb xdotool imagemagick desktop-file-utils appstream dpkg-dev file clang
                      clang-format libclang-rt-14-dev llvm dbus-daemon at-spi2-core python3-pyatspi)
