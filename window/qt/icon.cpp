// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/icon.h"

#include <QPixmap>

#include "window/icon_outline.h"
#include "window/layout.h"

namespace {

// Asks isRed about every pixel of a size by size square, row by row, and paints the outline or
// background colour by its answer. The predicate is a plain function pointer, so the lambdas
// passed in must capture nothing.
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

QByteArray IconSvg(int size) {
    const auto hex = [](tavrel::layout::Rgb c) {
        // Two hex digits per channel, padded with zero, so that 5 becomes 05 and the colour keeps
        // six digits.
        return QStringLiteral("#%1%2%3")
            .arg(c.red, 2, 16, QLatin1Char('0'))
            .arg(c.green, 2, 16, QLatin1Char('0'))
            .arg(c.blue, 2, 16, QLatin1Char('0'));
    };
    const tavrel::icon::IconOutline o = tavrel::icon::IconOutlineFor(size);
    // SVG centres a stroke on the rectangle's edge, so the edge moves inward by half the stroke.
    // With left 2, right 13 and stroke 2, x is 3 and the width 10; the stroke then spans 2 to 14,
    // which is pixels 2 through 13.
    const double half = o.stroke / 2.0;
    // Each arg fills the lowest marker left, wherever it occurs, so the calls must keep the
    // markers' order.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
               "viewBox=\"0 0 %1 %1\">\n"
               "  <rect width=\"%1\" height=\"%1\" fill=\"%2\"/>\n"
               "  <rect x=\"%3\" y=\"%4\" width=\"%5\" height=\"%6\" fill=\"none\" "
               "stroke=\"%7\" stroke-width=\"%8\"/>\n"
               "</svg>\n")
        .arg(size)
        .arg(hex(tavrel::layout::kBackground))
        .arg(o.left + half)
        .arg(o.top + half)
        .arg(o.right + 1 - o.left - o.stroke)
        .arg(o.bottom + 1 - o.top - o.stroke)
        .arg(hex(tavrel::layout::kShape1.color))
        .arg(o.stroke)
        .toUtf8();
}

QIcon TavrelIcon() {
    QIcon icon;
    // QPixmap needs the application object to exist first.
    for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(DrawIcon(size)));
    return icon;
}
