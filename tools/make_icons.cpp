// make-icons DIR: writes the icon PNGs (tavrel-16.png, -32, -48) that the desktop installs,
// from the same drawing the program uses for its window.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "icon.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons DIR\n");
        return 2;
    }
    for (int size : {16, 32, 48}) {
        const QString path =
            QStringLiteral("%1/tavrel-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!DrawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(path));
    }
    return 0;
}
