// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/fonts.h"

#include <cmath>

#include "platform/win32/utf16.h"
#include "window/win32/dpi_functions.h"

namespace tavrel::win32 {

// Rounded to the nearest pixel: 9 points at 120 DPI are 15 pixels, returned as -15. A positive
// value would mean the cell height, internal leading included.
LONG HeightFor(double points, int dpi) {
    return -static_cast<LONG>(std::lround(points * dpi / 72.0));
}

bool FontInstalled(std::string_view face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    // Cuts the name to 31 characters and a terminator, all that LOGFONT holds.
    lstrcpynW(query.lfFaceName, Utf16(face).c_str(), LF_FACESIZE);
    bool found = false;
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &query,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM result) -> int {
            *reinterpret_cast<bool*>(result) = true;
            // Zero ends the enumeration: one match is enough.
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

// GDI substitutes another face where this one is missing, without failing; FontInstalled tells
// beforehand.
Font PromptFace(std::string_view face, double points, int dpi) {
    return Font(CreateFontW(HeightFor(points, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_SWISS, Utf16(face).c_str()));
}

SIZE TextSize(HDC dc, HFONT font, std::wstring_view text) {
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    // Puts the caller's font back, as a font still selected into a DC must not be deleted.
    SelectObject(dc, old);
    return size;
}

// Needs DpiApi() to be non-null, which Form1::Create checks before it makes the window.
LOGFONTW MessageLogFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    tavrel::win32::DpiApi()->SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics,
                                                        &metrics, 0, static_cast<UINT>(dpi));
    return metrics.lfMessageFont;
}

}  // namespace tavrel::win32
