// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#pragma once

namespace tavrel::win32 {

// From now on every DLL loaded by name, by this program or by a system DLL on its behalf, comes
// from the system folder. To be called first thing; false if Windows refused.
bool RestrictDllSearch();

}  // namespace tavrel::win32
