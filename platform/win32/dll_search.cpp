// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// Where Windows looks for the DLLs this program loads: the system folder only, never the program's
// own. A portable program often sits in Downloads, where anyone could leave a version.dll or an
// uxtheme.dll beside it.
#include "platform/win32/dll_search.h"

#include <windows.h>

// The load configuration directory, alone in a section of its own: the build points the image's
// directory entry at that section (cmake/pe_load_config.py), as GNU ld 2.40 does not. Its
// DependentLoadFlags (Windows 10 1607 on; mingw-w64's headers still call the field Reserved1)
// restrict the DLLs that load before the program's own code runs.
namespace {
constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 LoadConfig() {
    IMAGE_LOAD_CONFIG_DIRECTORY64 config{};
    config.Size = sizeof config;
    config.Reserved1 = static_cast<WORD>(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return config;
}
}  // namespace
extern "C" __attribute__((used, section(".ldcfg")))
const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = LoadConfig();

namespace tavrel::win32 {

bool RestrictDllSearch() {
    return SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

}  // namespace tavrel::win32
