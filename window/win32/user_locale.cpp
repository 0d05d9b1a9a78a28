// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/user_locale.h"

#include <windows.h>

#include <iterator>

#include "platform/win32/utf16.h"

namespace tavrel::win32 {

std::string UserDecimalSeparator() {
    // The decimal symbol of the user's Region settings is the one Windows itself writes with
    // ASCII digits (GetNumberFormatEx); native digits are only a display substitution and change
    // nothing here. A user's own symbol, however unusual, is written as set.
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        static_cast<int>(std::size(separator))) <= 1) {
        return ".";
    }
    return Utf8(separator);
}

}  // namespace tavrel::win32
