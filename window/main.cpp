#include <QApplication>
#include <QIcon>

#include "form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    // Ties the window to its .desktop file, so that docks and Wayland show the right icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVREL_APP_ID));
    QIcon icon;
    for (const char* size : {"16", "32", "48"}) icon.addFile(QStringLiteral(":/icons/tavrel-%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);

    Form1 form;
    form.show();
    return QApplication::exec();
}
