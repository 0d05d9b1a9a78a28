# SPDX-FileCopyrightText: 2026 The Tavrel developers
# SPDX-License-Identifier: MIT

# WebAssembly System Interface: CMake 3.25 does not know it. A plain static platform whose
# programs are .wasm modules.
include(Platform/Generic)
set(CMAKE_EXECUTABLE_SUFFIX ".wasm")
