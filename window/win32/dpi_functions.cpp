// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/dpi_functions.h"

namespace tavrel::win32 {
namespace {

// Through void (*)(), which converts to any function pointer without a warning.
template <typename Function>
bool Find(HMODULE module, const char* name, Function& function) {
    const auto found = reinterpret_cast<void (*)()>(GetProcAddress(module, name));
    function = reinterpret_cast<Function>(found);
    return found != nullptr;
}

// RtlGetVersion: the version Windows is, which compatibility shims do not change.
bool AtLeast1607() {
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    RtlGetVersion get = nullptr;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!Find(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion", get) || get(&version) != 0) {
        return false;
    }
    return version.dwMajorVersion > 10 ||
           (version.dwMajorVersion == 10 && version.dwBuildNumber >= kOldestWindowsBuild);
}

DpiFunctions* Load() {
    static DpiFunctions functions{};
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const bool found =
        user32 != nullptr && Find(user32, "GetDpiForWindow", functions.GetDpiForWindow) &&
        Find(user32, "SystemParametersInfoForDpi", functions.SystemParametersInfoForDpi) &&
        Find(user32, "AdjustWindowRectExForDpi", functions.AdjustWindowRectExForDpi) &&
        Find(user32, "GetSystemMetricsForDpi", functions.GetSystemMetricsForDpi);
    return found && AtLeast1607() ? &functions : nullptr;
}

}  // namespace

const DpiFunctions* DpiApi() {
    static const DpiFunctions* const functions = Load();
    return functions;
}

}  // namespace tavrel::win32
