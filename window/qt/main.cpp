// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include <QAccessible>
#include <QApplication>

#include "version.h"
#include "window/qt/accessible.h"
#include "window/qt/form1.h"
#include "window/qt/icon.h"
#include "window/qt/platform_start.h"

int main(int argc, char* argv[]) {
    // Qt gets the program's name alone: Tavrel takes no arguments, and Qt's own options
    // (-stylesheet reads a file, -platformpluginpath loads code, -reverse mirrors the window)
    // must not change it. The environment still configures the toolkit, as desktops set it.
    char fallbackName[] = "tavrel";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    const auto app = tavrel::qt::StartApplication(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setApplicationVersion(QStringLiteral(TAVREL_VERSION));
    // Ties the window to its .desktop file, so that docks and Wayland show the right icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVREL_APP_ID));
    QApplication::setWindowIcon(TavrelIcon());
    QAccessible::installFactory(TavrelAccessibleFactory);

    Form1 form;
    form.show();
    return QApplication::exec();
}
