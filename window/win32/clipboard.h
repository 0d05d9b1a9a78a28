// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The clipboard for the Win32 window: text put there as Unicode.
#pragma once

#include <windows.h>

#include <string_view>

namespace tavrel::win32 {

// Puts `text` on the clipboard as CF_UNICODETEXT, owned by `owner`; false where another program
// holds the clipboard or memory ran out, and nothing was copied.
bool CopyText(HWND owner, std::wstring_view text);

}  // namespace tavrel::win32
