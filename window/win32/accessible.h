// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What screen readers learn of the Win32 window beyond the controls' own names.
#pragma once

#include <windows.h>

#include <string_view>

namespace tavrel::win32 {

// Marks the label a polite live region: Narrator and NVDA then read its new text when it changes,
// without the focus going there; its description tells them how to copy it. Where the service is
// missing the label is still read when visited.
void MarkLiveRegion(HWND label);
// What screen readers read as the label's name, here what its live region announces
// (rules::AreaAnnouncement), where the service is there.
void SetAccessibleName(HWND label, std::string_view name);

}  // namespace tavrel::win32
