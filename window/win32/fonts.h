// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// Fonts for the Win32 window: what Windows has installed, the prompts' face at a size, a text's
// extent, and the system's message font, each at a DPI.
#pragma once

#include <windows.h>

#include <string_view>

#include "window/win32/gdi_object.h"

namespace tavrel::win32 {

// A font's height for `points` at `dpi`, as LOGFONT wants it (negative: the character height).
LONG HeightFor(double points, int dpi);
bool FontInstalled(std::string_view face);
// `face` at `points`, normal weight, Western (ANSI) character set, as the prompts are set.
Font PromptFace(std::string_view face, double points, int dpi);
SIZE TextSize(HDC dc, HFONT font, std::wstring_view text);
// The system's message font, the one for boxes and buttons, at `dpi`.
LOGFONTW MessageLogFont(int dpi);

}  // namespace tavrel::win32
