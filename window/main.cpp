#include <QApplication>

#include "form1.h"
#include "icon.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    // Ties the window to its .desktop file, so that docks and Wayland show the right icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVREL_APP_ID));
    QApplication::setWindowIcon(TavrelIcon());

    Form1 form;
    form.show();
    return QApplication::exec();
}
