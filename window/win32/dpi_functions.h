// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The per-monitor DPI functions that came with Windows 10 1607, looked up when first needed
// instead of imported: an import missing from an older Windows stops the program before it runs,
// with a loader error that names a function; looked up, the program can say what it needs.
#pragma once

#include <windows.h>

namespace tavrel::win32 {

struct DpiFunctions {
    UINT(WINAPI* GetDpiForWindow)(HWND);
    BOOL(WINAPI* SystemParametersInfoForDpi)(UINT, UINT, PVOID, UINT, UINT);
    BOOL(WINAPI* AdjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT);
    int(WINAPI* GetSystemMetricsForDpi)(int, UINT);
};

// nullptr on a Windows older than 10 version 1607 (by the version it reports, or by a function
// it lacks).
const DpiFunctions* DpiApi();

// The oldest Windows Tavrel runs on: 10, version 1607, build 14393, which brought those functions;
// and what Tavrel says on an older one. The installer and winget's manifest take both from here.
inline constexpr unsigned long kOldestWindowsBuild = 14393;
inline constexpr wchar_t kWindowsTooOld[] = L"Tavrel needs Windows 10, version 1607, or later.";

}  // namespace tavrel::win32
