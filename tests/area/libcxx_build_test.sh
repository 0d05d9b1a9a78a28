#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# libcxx_build_test.sh SOURCE SCRATCH LOCPATH: the number rules built as a packager on another
# standard library builds them: clang++-14 with Debian's libc++ 14, which has no floating-point
# std::from_chars, and no define of the project's on the compiler line. The rules' tables, the
# oracle and the German process locale must pass there as they do on libstdc++.
set -uo pipefail
# shellcheck source=tests/support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source_dir=$1 scratch=$2
export LOCPATH=$3
# Debian's clang 14 and libc++ 14, and GoogleTest's sources; CLANGXX and GTEST_SOURCE name others.
# Where one is missing the test is skipped (77), saying which.
compiler=${CLANGXX:-clang++-14}
gtest=${GTEST_SOURCE:-/usr/src/googletest/googletest}
command -v "$compiler" >/dev/null || { echo "SKIP: missing: no $compiler (clang-14, libc++-14-dev)"; exit 77; }
[[ -f $gtest/src/gtest-all.cc ]] || { echo "SKIP: missing: no GoogleTest sources in $gtest (googletest)"; exit 77; }
cxx=("$compiler" -std=c++20 -stdlib=libc++ -O1 -I"$source_dir")
mkdir -p "$scratch"

# The fixture is the fault's: this library announces no floating-point from_chars.
check "libc++ 14 announces no floating-point from_chars" "${cxx[@]}" -fsyntax-only -x c++ - \
    <<<$'#include <charconv>\n#ifdef __cpp_lib_to_chars\n#error announced\n#endif'

# GoogleTest for libc++ once per build folder: the system's is built against libstdc++.
if [[ ! -f $scratch/gtest.o || ! -f $scratch/gtest_main.o ]]; then
    "${cxx[@]}" -I"$gtest/include" -I"$gtest" -c "$gtest/src/gtest-all.cc" -o "$scratch/gtest.o" &&
        "${cxx[@]}" -I"$gtest/include" -c "$gtest/src/gtest_main.cc" -o "$scratch/gtest_main.o" ||
        { echo "FAIL: GoogleTest does not build against libc++"; exit 1; }
fi
check "the rules, their tables and the oracle build against libc++" \
    "${cxx[@]}" -Wall -Wextra -Werror -I"$gtest/include" -o "$scratch/area_libcxx_tests" \
    "$source_dir/area/number_text.cpp" "$source_dir/tests/area/number_text_test.cpp" \
    "$source_dir/tests/area/locale_test.cpp" "$source_dir/tests/area/oracle_test.cpp" \
    "$source_dir/tests/support/oracle.cpp" "$scratch/gtest.o" "$scratch/gtest_main.o" -pthread
if [[ -x $scratch/area_libcxx_tests ]]; then
    check "and pass, a German process locale among them" "$scratch/area_libcxx_tests" --gtest_brief=1
fi
finish
