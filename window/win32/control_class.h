// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The Win32 class and styles each control of the shared table is made with: the window's own, and
// the start-up benchmark's floor, which makes the same controls.
#pragma once

#include <windows.h>

#include "platform/win32/utf16.h"
#include "window/layout.h"

namespace tavrel::win32 {

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

inline ControlClass ClassOf(const layout::ControlSpec& spec) {
    const DWORD base = WS_CHILD | WS_VISIBLE | (spec.takesFocus ? WS_TABSTOP : 0);
    switch (spec.kind) {
        case layout::Kind::TextBox:
            return {L"EDIT", base | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case layout::Kind::PushButton:
            return {L"BUTTON", base | BS_PUSHBUTTON, 0};
        case layout::Kind::Label:
            break;
    }
    // The result is drawn by the window, in the font fitted to it; the prompts by Windows.
    if (spec.look == layout::Look::Result) {
        return {L"STATIC", base | SS_NOPREFIX | SS_OWNERDRAW, WS_EX_STATICEDGE};
    }
    return {L"STATIC", base | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0};
}

// Makes control `spec` of the table, of its class and styles, as a child of `parent` with the
// command id `id` (0 for none), at the place given (none: placed once the layout knows it).
inline HWND MakeControl(const layout::ControlSpec& spec, HWND parent, HINSTANCE instance,
                        UINT_PTR id, int left = 0, int top = 0, int width = 0, int height = 0) {
    const ControlClass made = ClassOf(spec);
    return CreateWindowExW(made.exStyle, made.name, Utf16(spec.text).c_str(), made.style, left, top,
                           width, height, parent, reinterpret_cast<HMENU>(id), instance, nullptr);
}

}  // namespace tavrel::win32
