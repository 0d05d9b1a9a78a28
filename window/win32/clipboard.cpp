// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/clipboard.h"

#include <cstring>

namespace tavrel::win32 {

bool CopyText(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    bool copied = false;
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (auto* copy = static_cast<wchar_t*>(GlobalLock(memory))) {
            std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
            copy[text.size()] = L'\0';
            GlobalUnlock(memory);
            // The clipboard owns the memory once it takes it.
            copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!copied) GlobalFree(memory);
    }
    CloseClipboard();
    return copied;
}

}  // namespace tavrel::win32
