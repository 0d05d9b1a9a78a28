// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/placing.h"

#include "platform/win32/utf16.h"
#include "window/rules.h"
#include "window/win32/fonts.h"

namespace tavrel::win32 {

// Makes one pass over the table, measuring captions on a single window DC that is released at the
// end. The controls keep the font handles without owning them, so the caller must keep both fonts
// alive while they are in use.
void GiveFontsAndPlaces(HWND window, const std::array<HWND, layout::kControls.size()>& controls,
                        HFONT controlFont, HFONT promptFont, double layoutDpi) {
    const HDC dc = GetDC(window);
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        const layout::ControlSpec& spec = layout::kControls[i];
        rules::PixelRect place = rules::PlaceAt(spec.place, layoutDpi);
        HFONT font = controlFont;
        if (spec.look == layout::Look::Prompt) {
            // Sized to its caption in the font used; only the top left corner is fixed.
            font = promptFont;
            const SIZE caption = TextSize(dc, font, Utf16(spec.text));
            place.width = caption.cx;
            place.height = caption.cy;
        }
        SendMessageW(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // SWP_NOZORDER makes Windows ignore the null insert-after handle, so the controls' tab
        // order, which follows the z-order, stays as it was.
        SetWindowPos(controls[i], nullptr, place.left, place.top, place.width, place.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(window, dc);
}

}  // namespace tavrel::win32
