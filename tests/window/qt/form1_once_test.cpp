// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What no scale changes: the locale's decimal separator and the installed icons.
#include "tests/window/qt/form1_fixture.h"
#include "window/icon_files.h"
#include "window/qt/platform_start.h"

using namespace form1_testing;

namespace {
// An icon file of the table, in the folder make-icons wrote it to.
QString IconPath(std::string_view name) {
    return QStringLiteral(TAVREL_ICON_DIR "/") +
           QString::fromUtf8(name.data(), qsizetype(name.size()));
}
}  // namespace

class Form1OnceTest : public Form1Fixture {
    Q_OBJECT

  private slots:
    void areaUsesTheLocaleDecimalSeparator() {
        qputenv("LC_ALL", "de_DE.UTF-8");
        Box("txtLength")->setText(QStringLiteral("2.5"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("7,5"));
        Box("txtLength")->setText(Area());  // a comma is not read back
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("21"));
    }

    void decimalSeparatorFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcNumeric");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("separator");
        QTest::newRow("LC_ALL first")
            << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8") << QByteArray("en_US") << ",";
        QTest::newRow("then LC_NUMERIC")
            << QByteArray() << QByteArray("fr_FR.UTF-8") << QByteArray("en_US") << ",";
        QTest::newRow("then LANG")
            << QByteArray() << QByteArray() << QByteArray("de_AT.UTF-8") << ",";
        QTest::newRow("English") << QByteArray() << QByteArray() << QByteArray("en_GB.UTF-8")
                                 << ".";
        // Egypt's own separator, U+066B, goes with Arabic-Indic digits; the area is written in
        // Latin ones, which Egypt writes with ".". Algeria writes Latin digits with ",".
        QTest::newRow("Egyptian Arabic")
            << QByteArray("ar_EG.UTF-8") << QByteArray() << QByteArray() << ".";
        QTest::newRow("Persian") << QByteArray("fa_IR.UTF-8") << QByteArray() << QByteArray()
                                 << ".";
        QTest::newRow("Algerian Arabic")
            << QByteArray("ar_DZ.UTF-8") << QByteArray() << QByteArray() << ",";
        QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray("de_DE") << ".";
        QTest::newRow("unknown name")
            << QByteArray("xx_YY.UTF-8") << QByteArray() << QByteArray() << ".";
        QTest::newRow("nonsense") << QByteArray("@@@") << QByteArray() << QByteArray() << ".";
        QTest::newRow("none set") << QByteArray() << QByteArray() << QByteArray() << ".";
    }

    void decimalSeparatorFromTheEnvironment() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcNumeric);
        QFETCH(QByteArray, lang);
        QFETCH(QString, separator);
        const auto set = [](const char* name, const QByteArray& value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("LC_ALL", lcAll);
        set("LC_NUMERIC", lcNumeric);
        set("LANG", lang);
        QCOMPARE(UserDecimalSeparator(), separator);
    }

    // Where Qt cannot start a platform, the user is told the platform's own reason, whatever Qt's
    // plugin loader says around it.
    void aPlatformFailureNamesThePlatformsOwnCause() {
        using tavrel::qt::StartMessage;
        const StartMessage noDisplay{"qt.qpa.xcb", "could not connect to display :5"},
            xcbFailed{"qt.qpa.plugin",
                      "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was "
                      "found."},
            cursorHint{"qt.qpa.plugin",  // Qt 6.5 and later, after every xcb failure
                       "From 6.5.0, xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb "
                       "platform plugin."},
            noWayland{"qt.qpa.wayland", "Failed to create wl_display (No such file or directory)"},
            waylandFailed{"qt.qpa.plugin",
                          "Could not load the Qt platform plugin \"wayland\" in \"\" even though "
                          "it was found."},
            notFound{"qt.qpa.plugin", "Could not find the Qt platform plugin \"nothing\" in \"\""};
        const std::string xcbNoDisplay =
            "the Qt platform plugin \"xcb\" failed (could not connect to display :5)";
        const struct {
            const char* why;
            std::vector<StartMessage> messages;
            std::string line;
        } rows[] = {
            {"Qt 6.4: the cause just before", {noDisplay, xcbFailed}, xcbNoDisplay},
            {"Qt 6.8: the loader's hint in between",
             {noDisplay, cursorHint, xcbFailed},
             xcbNoDisplay},
            {"the hint alone is no cause",
             {cursorHint, xcbFailed},
             "the Qt platform plugin \"xcb\" failed"},
            {"each plugin its own cause",
             {noWayland, waylandFailed, cursorHint, xcbFailed},
             "the Qt platform plugin \"wayland\" failed (Failed to create wl_display (No such "
             "file or directory)); the Qt platform plugin \"xcb\" failed"},
            {"a plugin not installed",
             {notFound},
             "the Qt platform plugin \"nothing\" is not installed"},
            {"no plugin named", {noDisplay}, "no Qt platform plugin could start"},
        };
        for (const auto& row : rows) {
            const std::string said = tavrel::qt::PlatformFailure(row.messages);
            QVERIFY2(said == "cannot show the window: " + row.line,
                     (std::string(row.why) + ": said " + said).c_str());
        }
    }

    void installedIconsAreTheDrawnIcon() {
        // The desktop's sizes, and the web app's: every drawn size of the table.
        int drawn = 0;
        for (const auto& icon : tavrel::icon::kIconFiles) {
            if (icon.size == 0 || icon.maskable) continue;
            ++drawn;
            const int size = icon.size;
            const QImage installed(IconPath(icon.name));
            QCOMPARE(installed.size(), QSize(size, size));
            QCOMPARE(installed.convertToFormat(QImage::Format_ARGB32), DrawIcon(size));
            QCOMPARE(DrawIcon(size).pixelColor(size / 8, size / 2),
                     form1_testing::Colour(tavrel::layout::kShape1.color));
            QCOMPARE(DrawIcon(size).pixelColor(size / 2, size / 2),
                     form1_testing::Colour(tavrel::layout::kBackground));
        }
        // The maskable icon: the whole outline inside the central circle of 80 % that a
        // launcher's mask keeps, black to its edges.
        QVERIFY(drawn >= 6);
        const auto* maskableIcon =
            tavrel::icon::FirstIcon([](const auto& f) { return f.maskable; });
        QVERIFY(maskableIcon != nullptr);
        const int side = maskableIcon->size;
        const QImage maskable(IconPath(maskableIcon->name));
        QCOMPARE(maskable.size(), QSize(side, side));
        QCOMPARE(maskable.convertToFormat(QImage::Format_ARGB32), DrawMaskableIcon(side));
        int red = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (maskable.pixelColor(x, y) !=
                    form1_testing::Colour(tavrel::layout::kShape1.color))
                    continue;
                ++red;
                const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
                const double keep = 0.4 * side;  // the radius of the central 80 %
                QVERIFY2(dx * dx + dy * dy <= keep * keep,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(red > 0);
        QCOMPARE(maskable.pixelColor(0, 0), form1_testing::Colour(tavrel::layout::kBackground));
        QCOMPARE(TavrelIcon().availableSizes().size(), 3);

        // The scalable icon, written by make-icons from the same outline.
        QFile svg(IconPath(tavrel::icon::kScalableIcon));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QCOMPARE(svg.readAll(), IconSvg(48));

        // The Windows icon, read by Qt's own ICO decoder: its directory names the sizes and
        // colour depths Windows picks from, and every image is the same drawing.
        QFile file(IconPath(tavrel::icon::kWindowsIcon));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The classic three, then today's sizes in 32-bit colour; the largest as a PNG.
        const struct {
            int size, bitsPerPixel;
        } images[] = {{32, 1},  {32, 4},  {16, 4},  {16, 32}, {20, 32}, {24, 32},
                      {32, 32}, {40, 32}, {48, 32}, {64, 32}, {256, 32}};
        const int count = int(std::size(images));
        QImageReader reader(IconPath(tavrel::icon::kWindowsIcon), "ico");
        QCOMPARE(reader.imageCount(), count);
        for (int i = 0; i < count; ++i) {
            const auto entry = reinterpret_cast<const uchar*>(bytes.constData()) + 6 + 16 * i;
            QCOMPARE(int(entry[0]), images[i].size % 256);  // 0 stands for 256
            QCOMPARE(int(entry[6] | entry[7] << 8), images[i].bitsPerPixel);
            const quint32 offset =
                entry[12] | entry[13] << 8 | entry[14] << 16 | quint32(entry[15]) << 24;
            QCOMPARE(bytes.mid(qsizetype(offset), 4) == QByteArray("\x89PNG"),
                     images[i].size == 256);
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(images[i].size, images[i].size));
            QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), DrawIcon(images[i].size));
        }
    }
};

QTEST_MAIN(Form1OnceTest)
#include "form1_once_test.moc"
