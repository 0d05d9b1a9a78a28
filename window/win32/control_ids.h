// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The Win32 control identifiers of the window's controls, shared with the tests' reader program
// so that it can name what it finds. IDOK (1) and IDCANCEL (2), which the dialog manager sends
// for Enter and Escape, are no control's.
#pragma once

#include <cstddef>

namespace tavrel::win32 {

inline constexpr int kFirstControlId = 100;

// The identifier of layout::kControls[index].
constexpr int ControlId(std::size_t index) {
    return kFirstControlId + static_cast<int>(index);
}

}  // namespace tavrel::win32
