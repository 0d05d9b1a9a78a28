#include "window/qt/icon.h"

#include <QPixmap>

#include "window/icon_outline.h"
#include "window/layout.h"

QImage DrawIcon(int size) {
    const auto rgb = [](tavrel::layout::Rgb c) { return qRgb(c.red, c.green, c.blue); };
    const QRgb outline = rgb(tavrel::layout::kShape1.color);
    const QRgb background = rgb(tavrel::layout::kBackground);
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.setPixel(x, y, tavrel::icon::IconPixelIsRed(size, x, y) ? outline : background);
        }
    }
    return image;
}

QIcon TavrelIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(DrawIcon(size)));
    return icon;
}
