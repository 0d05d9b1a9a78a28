// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The layout's last step: every control of the table given its font and its place at the
// layout's density, each prompt sized to its caption in the prompts' font.
#pragma once

#include <windows.h>

#include <array>

#include "window/layout.h"

namespace tavrel::win32 {

// `controls` in the table's order, children of `window`. Nothing is redrawn: the caller redraws
// the window once, not control by control.
void GiveFontsAndPlaces(HWND window, const std::array<HWND, layout::kControls.size()>& controls,
                        HFONT controlFont, HFONT promptFont, double layoutDpi);

}  // namespace tavrel::win32
