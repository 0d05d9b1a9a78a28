// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What the shared rules ask to be measured, taken with GDI in the window's fonts at its monitor's
// DPI: a control's need at a font size, the prompts' font, the result's font fitted to its text.
// Form1 makes one for each layout; it holds no state of its own.
#pragma once

#include <windows.h>

#include <string>

#include "window/rules.h"
#include "window/win32/gdi_object.h"

namespace tavrel::win32 {

class Measures {
  public:
    // `measureButton`: a hidden button of the window's, which the buttons' needs are measured
    // on so that no control changes its font while the rules try sizes.
    Measures(HWND window, HWND measureButton, const LOGFONTW& messageFont, int monitorDpi)
        : window_(window),
          measureButton_(measureButton),
          messageFont_(messageFont),
          monitorDpi_(monitorDpi) {}

    // The message font at `points`: the boxes', the buttons' and the result's.
    Font MessageFontAt(double points) const;
    // What control `control` of the table needs in the message font at `points`.
    rules::PixelSize Need(std::size_t control, double points) const;
    // The prompts' face and size, for the prompts' points at the layout's density.
    Font PromptFont(double points, double layoutDpi) const;
    // The message font at `points`, made smaller only as far as it takes for `text` to fit whole
    // in `label`: a clipped area would show a wrong number.
    Font AreaFont(HWND label, const std::wstring& text, double points) const;
    // The result's indent, the same in its need, its fit and its drawing.
    int ResultIndent() const;

  private:
    int Metric(int index) const;

    HWND window_;
    HWND measureButton_;
    LOGFONTW messageFont_;
    int monitorDpi_;
};

}  // namespace tavrel::win32
