// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace tavrel::win32 {

// Windows' own decimal separator for the user, read at each call so that a change in the settings
// holds from the next Calculate on: the Region settings' decimal symbol as it stands, whatever
// digits the user chose to see.
std::string UserDecimalSeparator();

}  // namespace tavrel::win32
