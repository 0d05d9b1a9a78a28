// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/win32/user_locale.h"

#include <windows.h>

#include <iterator>

#include "platform/win32/utf16.h"
#include "window/rules.h"

namespace tavrel::win32 {

// Lets the shared rule choose from the user's separator and native digits.
std::string UserDecimalSeparator() {
    wchar_t separator[8] = {}, digits[11] = {};
    // The count includes the terminating null: 0 means failure, 1 an empty separator.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        static_cast<int>(std::size(separator))) <= 1) {
        return ".";
    }
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SNATIVEDIGITS, digits,
                    static_cast<int>(std::size(digits)));
    // The first native digit, the locale's zero, stands for all ten.
    return std::string(
        rules::SeparatorForLatinDigits(Utf8(separator), Utf8(std::wstring_view(digits, 1))));
}

}  // namespace tavrel::win32
