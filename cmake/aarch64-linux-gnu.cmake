# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# Cross-building the Linux program for 64-bit ARM on an amd64 Debian, with Debian's own cross
# compiler (crossbuild-essential-arm64) and the arm64 Qt that multiarch installs beside the host's
# (qt6-base-dev:arm64); the programs and tests then run under qemu-user. CMakePresets.json names
# it in the "linux-arm64" preset.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# Multiarch: the arm64 libraries and their CMake files live in /usr/lib/aarch64-linux-gnu, beside
# the host's, so the root is the host's own and the architecture picks the folder.
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# pkgconf's arm64 personality, which reads arm64's .pc files alone (Qt's private parts ask it for
# xkbcommon).
set(PKG_CONFIG_EXECUTABLE ${triplet}-pkg-config)

# Qt's code generators (moc) are the host's: Debian's qt6-base-dev-tools is one package for
# every architecture, and its CMake files lie in the build machine's multiarch folder.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE build_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake)

# The package is for arm64, whatever machine makes it; dpkg-shlibdeps reads arm64's libraries.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)

# Test programs and GoogleTest's discovery run under qemu's user-mode emulator, which finds the
# arm64 loader and libraries where multiarch put them.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static)
