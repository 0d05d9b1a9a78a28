// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// controls-window.exe: the floor for a Win32 window holding Tavrel's controls. The same manifest
// (Common Controls 6, per-monitor DPI), the same eleven controls from the shared table, of the
// same classes and styles (control_class.h), placed at 96 DPI in the stock GUI font, and nothing
// else: no rules, no measuring, no fonts of its own, no outline, the owner-drawn result left
// blank. What Tavrel.exe takes beyond it is its own work; what it takes beyond minimal-window.exe
// is what any window with these controls costs.
#include <windows.h>
// windows.h first: the other Windows headers build on it.
#include <commctrl.h>

#include "window/layout.h"
#include "window/rules.h"
#include "window/win32/control_class.h"

namespace {

namespace layout = tavrel::layout;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto instance =
                reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
            const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
            for (const std::size_t i : tavrel::rules::CreationOrder()) {
                const layout::ControlSpec& spec = layout::kControls[i];
                const tavrel::rules::PixelRect at = tavrel::rules::PlaceAt(spec.place, 96);
                const HWND control = tavrel::win32::MakeControl(spec, window, instance, 0, at.left,
                                                                at.top, at.width, at.height);
                SendMessageW(control, WM_SETFONT, font, FALSE);
            }
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"ControlsWindow";
    RegisterClassW(&windowClass);
    RECT frame{0, 0, 707, 602};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FALSE);
    const HWND window =
        CreateWindowW(L"ControlsWindow", L"Controls window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
