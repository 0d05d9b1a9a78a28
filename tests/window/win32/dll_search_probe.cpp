// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// dll-search-probe [--unrestricted] NAME.dll: loads NAME.dll by name, as a program or a system
// DLL on its behalf does, after restricting the search as Tavrel does at start (unless told not
// to), and prints the full path it was loaded from. Exit status 1 if it did not load.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/dll_search.h"
#include "platform/win32/utf16.h"

int wmain(int argc, wchar_t** argv) {
    const bool restrict = !(argc == 3 && std::wstring(argv[1]) == L"--unrestricted");
    if (argc < 2) return 2;
    if (restrict && !tavrel::win32::RestrictDllSearch()) return 3;
    const HMODULE module = LoadLibraryW(argv[argc - 1]);
    if (module == nullptr) return 1;
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), MAX_PATH));
    std::puts(tavrel::win32::Utf8(path).c_str());
    return 0;
}
