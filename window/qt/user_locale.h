#pragma once

#include <QString>

// The decimal separator of the user's numeric locale, from LC_ALL, then LC_NUMERIC, then LANG,
// read anew on each call. Qt's own locale data serves, so a name the system lacks still works;
// an unknown one gives ".".
QString UserDecimalSeparator();
