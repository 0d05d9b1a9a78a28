#include "window/qt/icon.h"

#include <QPixmap>

#include "window/icon_outline.h"

QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool red = tavrel::icon::IconPixelIsRed(size, x, y);
            image.setPixel(x, y, red ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
        }
    }
    return image;
}

QIcon TavrelIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(DrawIcon(size)));
    return icon;
}
