# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# Building the toolkit-free core for WebAssembly (wasm32-wasi) with Debian's clang-14 and lld-14,
# wasi-libc, libc++-14-dev-wasm32 and libclang-rt-14-dev-wasm32. No Emscripten: the page loads the
# module itself, so no generated JavaScript. CMakePresets.json names it in the "web" preset.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")  # Platform/WASI.cmake

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# WebAssembly without the exception-handling proposal has no way to throw: libc++abi's __cxa_throw
# is missing from the link.
# The number text rules read and write through wasi-libc: libc++ 14 has no floating-point
# from_chars (area/number_text.cpp says more).
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -DTAVREL_NUMBER_TEXT_LIBC")

# clang runs any wasm-opt it finds (in its -B folders, its own folder, then PATH) as the last step
# of every WebAssembly link whose last -O is not -O0: what a machine happens to have installed
# would change the module. -O0 last on the link line (the linker flags come after the compile
# flags there) keeps clang from it; the web page's module is optimised by the build's own wasm-opt
# step instead (window/web/CMakeLists.txt), with flags of its own. The link itself is unchanged:
# wasm-ld takes no -O from clang outside LTO.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-O0")

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and gtest discovery run under Node's WASI.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tests/support/wasi-run.sh")
