#include "icon.h"

#include <QPainter>
#include <QPixmap>

QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0));
    // Inset by an eighth at the sides and about 5/16 at top and bottom, as wide as the diagram
    // is; the line thickens with the size so that it stays visible.
    const int stroke = size >= 32 ? size / 16 : 1;
    const QRect box(QPoint(size / 8, size * 5 / 16),
                    QPoint(size - size / 8 - 1, size - size * 5 / 16 - 1));
    QPainter painter(&image);
    const QColor red(255, 0, 0);
    painter.fillRect(QRect(box.left(), box.top(), box.width(), stroke), red);
    painter.fillRect(QRect(box.left(), box.bottom() - stroke + 1, box.width(), stroke), red);
    painter.fillRect(QRect(box.left(), box.top(), stroke, box.height()), red);
    painter.fillRect(QRect(box.right() - stroke + 1, box.top(), stroke, box.height()), red);
    return image;
}

QIcon TavrelIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(DrawIcon(size)));
    return icon;
}
