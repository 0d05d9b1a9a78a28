// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The decimal separator of the user's numeric locale, from LC_ALL, then LC_NUMERIC, then LANG,
// read anew on each call. Qt's own locale data serves, so a name the system lacks still works;
// an unknown one gives ".". Always the separator that goes with Latin digits, as the area is
// written in them: "." for ar_EG, whose own digits are Arabic-Indic.
QString UserDecimalSeparator();
