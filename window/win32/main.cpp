// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include <windows.h>

#include "platform/win32/dll_search.h"
#include "window/win32/dpi_functions.h"
#include "window/win32/form1.h"

// Tavrel takes no arguments: the command line is not read.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    tavrel::win32::RestrictDllSearch();
    if (tavrel::win32::DpiApi() == nullptr) {
        MessageBoxW(nullptr, tavrel::win32::kWindowsTooOld, L"Tavrel", MB_OK | MB_ICONSTOP);
        return 1;
    }
    Form1 form;
    const HWND window = form.Create(instance);
    if (window == nullptr) return 1;
    ShowWindow(window, show);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Form1::ProcessMessage(message);
    return static_cast<int>(message.wParam);
}
