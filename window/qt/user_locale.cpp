#include "user_locale.h"

#include <QLocale>
#include <QtGlobal>

QString UserDecimalSeparator() {
    // The POSIX precedence for LC_NUMERIC; an empty variable counts as unset.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty()) return QLocale(name).decimalPoint();
    }
    return QStringLiteral(".");
}
