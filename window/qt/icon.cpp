// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/icon.h"

#include <QPixmap>

#include "window/icon_outline.h"
#include "window/layout.h"

namespace {

QImage Draw(int size, bool (*isRed)(int, int, int)) {
    const auto rgb = [](tavrel::layout::Rgb c) { return qRgb(c.red, c.green, c.blue); };
    const QRgb outline = rgb(tavrel::layout::kShape1.color);
    const QRgb background = rgb(tavrel::layout::kBackground);
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, isRed(size, x, y) ? outline : background);
    }
    return image;
}

}  // namespace

QImage DrawIcon(int size) {
    return Draw(size, [](int s, int x, int y) { return tavrel::icon::IconPixelIsRed(s, x, y); });
}

QImage DrawMaskableIcon(int size) {
    return Draw(size,
                [](int s, int x, int y) { return tavrel::icon::MaskableIconPixelIsRed(s, x, y); });
}

QIcon TavrelIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(DrawIcon(size)));
    return icon;
}
