// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/user_locale.h"

#include <QLocale>
#include <QtGlobal>

#include "window/rules.h"

QString UserDecimalSeparator() {
    // The POSIX precedence for LC_NUMERIC; an empty variable counts as unset.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (name.isEmpty()) continue;
        const QLocale locale(name);
        const std::string separator = locale.decimalPoint().toStdString();
        const std::string zero = locale.zeroDigit().toStdString();
        return QString::fromStdString(
            std::string(tavrel::rules::SeparatorForLatinDigits(separator, zero)));
    }
    return QStringLiteral(".");
}
