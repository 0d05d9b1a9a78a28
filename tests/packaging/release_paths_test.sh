#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# release_paths_test.sh SOURCE SCRATCH: tavrel-eval built as a distribution may build it, with
# debug information and link-time optimisation (-g -flto=auto), holds neither the source folder
# nor the build folder where TAVREL_RELEASE_PATHS maps them out, at compile and at link time; a
# build without it holds both, which shows the check can see them.
set -uo pipefail
source_dir=$1 scratch=$2
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
rm -rf "$scratch" && mkdir -p "$scratch"
for paths in ON OFF; do
    build="$scratch/build-$paths"
    CXXFLAGS="-g -flto=auto" cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTAVREL_WITH_WINDOW=OFF -DTAVREL_RELEASE_PATHS=$paths >"$scratch/configure-$paths.log" 2>&1 &&
        cmake --build "$build" --target tavrel-eval >"$scratch/build-$paths.log" 2>&1 ||
        { check "tavrel-eval builds with -g -flto=auto (paths $paths)" false; tail "$scratch/build-$paths.log"; continue; }
    holds=$(grep -caF -e "$source_dir" -e "$build" "$build/cli/tavrel-eval")
    if [[ $paths == ON ]]; then
        expect "with the release's path maps, no build path in the program" 0 "$holds"
    else
        check "without them, the program holds the build's paths ($holds lines)" test "$holds" -gt 0
    fi
done
finish
