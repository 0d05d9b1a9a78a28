// measure-captions [FAMILY...]: the size each prompt of the window takes, as a label sized to
// its caption in FAMILY at 12 pt, beside the size the window was designed around. Used to pick
// the stand-in for the prompts' font; run with QT_QPA_PLATFORM=offscreen for 96 dpi.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    struct Caption {
        const char* text;
        int width, height,
            room;  // designed size; widest it may be before it meets the next control
    };
    const Caption captions[] = {{"Enter the Length", 99, 16, 112},
                                {"Enter the Width", 95, 16, 112},
                                {"Area", 33, 16, 88},
                                {"Length", 45, 16, 387},
                                {"Width", 41, 16, 56}};
    QStringList families = QApplication::arguments().mid(1);
    if (families.isEmpty()) families = QFontDatabase::families();
    std::printf("%-28s", "family");
    for (const auto& c : captions) std::printf(" %16s", c.text);
    std::printf("   worst-gap  total-error\n%-28s", "(designed)");
    for (const auto& c : captions) std::printf(" %11dx%-4d", c.width, c.height);
    std::printf("\n");
    for (const QString& family : families) {
        if (!QFontDatabase::hasFamily(family)) continue;
        QFont font(family, 12);
        std::printf("%-28s", qPrintable(family));
        int worstGap = 1 << 20, error = 0;
        for (const auto& c : captions) {
            QLabel label(QString::fromLatin1(c.text));
            label.setFont(font);
            label.adjustSize();
            std::printf(" %11dx%-4d", label.width(), label.height());
            worstGap = std::min(worstGap, c.room - label.width());
            error += std::abs(label.width() - c.width) + std::abs(label.height() - c.height);
        }
        std::printf("   %9d  %11d\n", worstGap, error);
    }
}
