// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace tavrel::win32 {

// Windows' own decimal separator for the user, read at each call so that a change in the settings
// holds from the next Calculate on; always the one that goes with Latin digits, in which the area
// is written.
std::string UserDecimalSeparator();

}  // namespace tavrel::win32
