// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The window's layout and its pixels: places, sizes, fonts, large text, small screens, the
// outline, the palette. Run at every scale: each can round otherwise.
#include "tests/window/qt/form1_fixture.h"

using namespace form1_testing;

class Form1LayoutTest : public Form1Fixture {
    Q_OBJECT

  private slots:
    void controlsAreLaidOut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");  // for prompts, only left and top are fixed
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabPosition");  // in the focus chain; -1: never focused
        // The table's places at 96 dpi, by MulDiv's rounding (twips * 96 / 1440).
        int stops = 0;
        for (const auto& spec : tavrel::layout::kControls) {
            const auto px = [](int twips) { return testing_support::MulDivPixels(twips, 96); };
            const char* kind = spec.kind == tavrel::layout::Kind::Label     ? "QLabel"
                               : spec.kind == tavrel::layout::Kind::TextBox ? "QLineEdit"
                                                                            : "QPushButton";
            const QString name = QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size()));
            QTest::newRow(qPrintable(name))
                << name << kind
                << QRect(px(spec.place.left), px(spec.place.top), px(spec.place.width),
                         px(spec.place.height))
                << QString::fromUtf8(spec.text.data(), qsizetype(spec.text.size()))
                << (spec.takesFocus ? stops++ : -1);
        }
    }

    void controlsAreLaidOut() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, tabPosition);
        QWidget* w = Control(qPrintable(name));
        QVERIFY2(w->inherits(qPrintable(kind)), w->metaObject()->className());
        const bool prompt = name.startsWith(QLatin1String("Label"));
        if (prompt) {
            QCOMPARE(w->pos(), geometry.topLeft());
            // Sized to its caption in the font used, on one line.
            QCOMPARE(w->size(), QFontMetrics(w->font()).size(Qt::TextSingleLine, text));
        } else {
            QCOMPARE(w->geometry(), geometry);
        }
        if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), text);
        if (auto* box = qobject_cast<QLineEdit*>(w)) QCOMPARE(box->text(), text);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            QCOMPARE(button->text(), text);  // no '&': no access key
        }
        QCOMPARE(w->focusPolicy() != Qt::NoFocus, tabPosition >= 0);

        QList<QWidget*> chain;
        for (QWidget* f = form->nextInFocusChain(); f != form.get(); f = f->nextInFocusChain()) {
            if (f->focusPolicy() & Qt::TabFocus) chain << f;
        }
        QCOMPARE(chain.indexOf(w), tabPosition);
    }

    // A few places written out in pixels at 96 dpi, so that a wrong entry in the table, which
    // controlsAreLaidOut takes its places from, still fails.
    void aFewPlacesInPixels() {
        const struct {
            const char* name;
            QRect place;
        } rows[] = {
            {"txtLength", QRect(112, 8, 81, 33)},
            {"lblArea", QRect(112, 88, 81, 33)},
            {"cmdCalculate", QRect(16, 144, 81, 33)},
            {"cmdExit", QRect(208, 144, 81, 33)},
        };
        for (const auto& row : rows) QCOMPARE(Control(row.name)->geometry(), row.place);
        QCOMPARE(Control("Label3")->pos(), QPoint(24, 96));
    }

    void nothingOverlapsAndPromptsStayClearOfTheirBoxes() {
        QVERIFY(NothingOverlaps());
        EveryPromptIsWhole();
    }

    // On whatever screen the test runs (a 4K one, and 1366 x 768 at scales 1 and 2), with the
    // desktop's text at its standard size and at large ones, the window stays on the screen and
    // every text in it whole.
    void theWindowFitsTheScreen_data() {
        QTest::addColumn<qreal>("points");
        QTest::newRow("standard") << 0.0;
        QTest::newRow("16 pt") << 16.0;
        QTest::newRow("24 pt") << 24.0;
        QTest::newRow("48 pt") << 48.0;
    }

    void theWindowFitsTheScreen() {
        QFETCH(qreal, points);
        form.reset();
        const auto restoreFont = DesktopFontAt(points);
        QVERIFY(ShowNewForm());
        const QRect room = form->screen()->availableGeometry();
        QVERIFY2(room.contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2+%3+%4 on %5x%6")
                                .arg(form->frameGeometry().width())
                                .arg(form->frameGeometry().height())
                                .arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(room.width())
                                .arg(room.height())));
        // The controls and the diagram are all inside the client area.
        for (QWidget* w : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QVERIFY2(form->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        QVERIFY(form->rect().contains(form->Shape1Geometry()));
        // Shrunk no further than readable (a style's least button width once shrank the
        // captions to dots).
        QVERIFY2(Control("cmdCalculate")->font().pointSizeF() >= 4,
                 qPrintable(QString::number(Control("cmdCalculate")->font().pointSizeF())));
        QVERIFY(NothingOverlaps());
        EveryTextIsWhole();
        EveryPromptIsWhole();
    }

    void largeTextGrowsTheWholeWindow_data() {
        QTest::addColumn<qreal>("points");
        QTest::newRow("16 pt, a large-text desktop") << 16.0;
        QTest::newRow("28 pt") << 28.0;
        QTest::newRow("72 pt, beyond the screen") << 72.0;
    }

    void largeTextGrowsTheWholeWindow() {
        QFETCH(qreal, points);
        form.reset();
        const auto restoreFont = DesktopFontAt(points);
        QVERIFY(ShowNewForm());

        QVERIFY(form->TextScale() > 1);
        QVERIFY(form->width() > 707 && form->height() > 602);
        const QSize room = form->screen()->availableGeometry().size();
        QVERIFY(form->width() <= room.width() && form->height() <= room.height());
        // The prompts grow with the window and keep their distance.
        QVERIFY(Control("Label1")->font().pointSizeF() > 12);
        QVERIFY(NothingOverlaps());
        EveryTextIsWhole();

        // The widest area is drawn at least nine tenths as tall as the boxes' text, where the
        // screen has room for the window that takes (at the standard size about 0.7: the
        // table's box is narrower than the widest area there).
        if (points > 28) return;
        QLineEdit* length = Box("txtLength");
        length->clearFocus();
        const QRect digit = InkOf(length, [&] { length->setText(QStringLiteral("8")); });
        length->setText(QStringLiteral("-8888888"));
        Box("txtWidth")->setText(QStringLiteral("1E+31"));
        auto* area = Control<QLabel>("lblArea");
        const QRect ink = InkOf(area, [&] { Press("cmdCalculate"); });
        QCOMPARE(Area(), QStringLiteral("-8.888888E+37"));
        QVERIFY2(ink.height() >= 0.9 * digit.height(),
                 qPrintable(QStringLiteral("the area %1 pixels high, a box's digit %2")
                                .arg(ink.height())
                                .arg(digit.height())));
    }

    void theWindowFollowsTheDesktopFontWhileRunning() {
        // At the standard font the window is the table itself; a larger desktop font at run
        // time grows it, and the standard one brings the table back.
        QCOMPARE(form->size(), QSize(707, 602));
        const QFont original = QApplication::font();
        const auto restoreFont = DesktopFontAt(20);
        QTRY_VERIFY(form->width() > 707);
        QVERIFY(Control("cmdCalculate")->width() > 81);
        EveryTextIsWhole();
        QApplication::setFont(original);
        QTRY_COMPARE(form->size(), QSize(707, 602));
        QCOMPARE(Control("cmdCalculate")->geometry(), QRect(16, 144, 81, 33));
    }

    void lookOfTheControls() {
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
            auto* label = Control<QLabel>(name);
            // "OkayD" where installed, else a narrow stand-in (which one, and that it keeps
            // clear of the boxes, nothingOverlapsAndPromptsStayClearOfTheirBoxes judges).
            const QString face = label->font().families().value(0);
            QVERIFY2(
                face == QStringLiteral("OkayD") ||
                    std::count(tavrel::rules::kLinuxPromptStandIns.begin(),
                               tavrel::rules::kLinuxPromptStandIns.end(), face.toStdString()) == 1,
                qPrintable(face));
            if (qEnvironmentVariableIsSet("EXPECTED_PROMPT_FACE")) {
                QCOMPARE(face, qEnvironmentVariable("EXPECTED_PROMPT_FACE"));
            }
            // 12 pt, unless the face is too wide for it (DejaVu alone: 10.5).
            const double points = qEnvironmentVariableIsSet("EXPECTED_PROMPT_POINTS")
                                      ? qEnvironmentVariable("EXPECTED_PROMPT_POINTS").toDouble()
                                      : 12.0;
            QCOMPARE(label->font().pointSizeF(), points);
            QCOMPARE(label->font().weight(), QFont::Normal);
            QVERIFY(!label->font().italic() && !label->font().underline() &&
                    !label->font().strikeOut());
            // As drawn: the prompts' colour on the background, no frame, and the caption whole
            // from its top to its bottom. The glyphs may touch the label's edges (Qt 6.8 draws a
            // capital's top on its first row), which nobody sees on the window's own background;
            // a label too short for its text would cut them.
            QVERIFY(PromptColoursOnly(label));
            QCOMPARE(label->frameShape(), QFrame::NoFrame);
            const QImage image = label->grab().toImage();
            int top = image.height(), bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (!IsPromptInk(image.pixelColor(x, y))) continue;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            const int whole =
                UnclippedInkHeight(label->font(), label->text(), image.devicePixelRatio());
            QVERIFY2(std::abs((bottom - top + 1) - whole) <= 1,
                     qPrintable(QStringLiteral("%1: %2 rows of ink, %3 drawn alone")
                                    .arg(QLatin1String(name))
                                    .arg(bottom - top + 1)
                                    .arg(whole)));
        }
        // The result as drawn: the button face inside a thin sunken frame (dark above and left,
        // light below and right), its text in the button text colour from the top left corner.
        auto* area = Control<QLabel>("lblArea");
        const QPalette palette = area->palette();
        const QImage empty = area->grab().toImage();
        const int w = empty.width(), h = empty.height();
        const QColor face = empty.pixelColor(w / 2, h / 2);
        QCOMPARE(face, palette.color(QPalette::Button));
        QVERIFY(qGray(empty.pixel(0, h / 2)) < qGray(face.rgb()));
        QVERIFY(qGray(empty.pixel(w / 2, 0)) < qGray(face.rgb()));
        QVERIFY(qGray(empty.pixel(w - 1, h / 2)) > qGray(empty.pixel(0, h / 2)));
        QVERIFY(qGray(empty.pixel(w / 2, h - 1)) > qGray(empty.pixel(w / 2, 0)));
        // One pixel of frame (in logical pixels), not more: the light line's rows from the bottom
        // up, where Qt 6.8 may leave one row of the face below it at a fractional scale (its
        // rounding of the panel's edge, the same in every Qt program).
        int row = h - 1;
        if (empty.pixelColor(w / 2, row) == face) --row;
        int line = 0;
        for (; row >= 0 && empty.pixelColor(w / 2, row) != face; --row) ++line;
        QVERIFY2(line >= 1 && line <= qCeil(empty.devicePixelRatio()),
                 qPrintable(QStringLiteral("the frame's bottom is %1 device rows").arg(line)));
        Box("txtLength")->setText(QStringLiteral("8"));
        Box("txtWidth")->setText(QStringLiteral("1"));
        const QRect ink = InkOf(area, [&] { Press("cmdCalculate"); });
        const QImage drawn = area->grab().toImage();
        int darkest = 255;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            for (int x = ink.left(); x <= ink.right(); ++x)
                darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
        }
        QCOMPARE(darkest, qGray(palette.color(QPalette::ButtonText).rgb()));
        const qreal ratio = drawn.devicePixelRatio();
        QVERIFY2(
            ink.left() <= 5 * ratio && ink.top() <= 12 * ratio,
            qPrintable(QStringLiteral("the area starts at %1,%2").arg(ink.left()).arg(ink.top())));
        QCOMPARE(area->font().family(), QApplication::font().family());

        for (const char* name : {"txtLength", "txtWidth"}) {
            QLineEdit* box = Box(name);
            QVERIFY(box->validator() == nullptr);
            QVERIFY(box->inputMask().isEmpty());
            QVERIFY(!box->isReadOnly());
            QCOMPARE(box->echoMode(), QLineEdit::Normal);
        }
        for (const char* name : {"cmdCalculate", "cmdClear", "cmdExit"}) {
            auto* button = Control<QPushButton>(name);
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        QCOMPARE(form->windowTitle(), QStringLiteral("Area of a Tavrel"));
        QCOMPARE(form->size(), QSize(707, 602));
    }

    void everyAreaTextFitsWholeInItsLabel_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<qreal>("uiPointSize");  // 0: the toolkit's default font as it is
        for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
            for (qreal size : {0.0, 11.0, 12.0}) {
                QTest::addRow("%s, %g pt", locale, size) << QByteArray(locale) << size;
            }
        }
    }

    void everyAreaTextFitsWholeInItsLabel() {
        // A clipped area is a wrong number. Judged by the drawn pixels alone: every pixel that
        // the text changes must lie inside the frame with one clear pixel to spare all round.
        QFETCH(QByteArray, locale);
        QFETCH(qreal, uiPointSize);
        form.reset();
        qputenv("LC_ALL", locale);
        const auto restoreFont = DesktopFontAt(uiPointSize);
        QVERIFY(ShowNewForm());
        auto* area = Control<QLabel>("lblArea");
        const auto calculate = [this](const QString& length, const QString& width) {
            Box("txtLength")->setText(length);
            Box("txtWidth")->setText(width);
            Control<QPushButton>("cmdCalculate")->click();
        };

        const QRect place = area->geometry();
        const QImage empty = area->grab().toImage();
        const qreal dpr = empty.devicePixelRatio();
        const QRect inside = area->contentsRect();  // logical; the frame is around it
        const QRect allowed(
            QPoint(int(std::ceil(inside.left() * dpr)) + 1, int(std::ceil(inside.top() * dpr)) + 1),
            QPoint(int(std::floor((inside.right() + 1) * dpr)) - 2,
                   int(std::floor((inside.bottom() + 1) * dpr)) - 2));
        // The widest texts the writing rule makes: 13 characters, exponent form with either
        // sign, or plain with four leading zeros, each digit in every place.
        QStringList texts = {QStringLiteral("-3.402823E+38"), QStringLiteral("-1.401298E-45")};
        for (char d = '1'; d <= '9'; ++d) {
            const QString six(6, QLatin1Char(d)), seven(7, QLatin1Char(d));
            texts << QStringLiteral("-%1.%2E+2%1").arg(QLatin1Char(d)).arg(six)
                  << QStringLiteral("-%1.%2E-2%1").arg(QLatin1Char(d)).arg(six)
                  << QStringLiteral("-0.000%1").arg(seven);
        }
        const QString separator = UserDecimalSeparator();
        for (const QString& text : texts) {
            calculate(text, QStringLiteral("1"));
            QCOMPARE(area->text(), QString(text).replace(QLatin1Char('.'), separator));
            QCOMPARE(area->geometry(), place);  // whatever the text, the label keeps its place
            const QImage drawn = area->grab().toImage();
            QRect ink;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    if (drawn.pixel(x, y) != empty.pixel(x, y)) ink |= QRect(x, y, 1, 1);
                }
            }
            QVERIFY2(!ink.isEmpty(), qPrintable(text));
            QVERIFY2(allowed.contains(ink),
                     qPrintable(QStringLiteral("%1: ink %2,%3 to %4,%5 outside %6,%7 to %8,%9")
                                    .arg(area->text())
                                    .arg(ink.left())
                                    .arg(ink.top())
                                    .arg(ink.right())
                                    .arg(ink.bottom())
                                    .arg(allowed.left())
                                    .arg(allowed.top())
                                    .arg(allowed.right())
                                    .arg(allowed.bottom())));
        }
        // A short area keeps the font of the boxes: only what would not fit is made smaller.
        calculate(QStringLiteral("3"), QStringLiteral("4"));
        QCOMPARE(area->text(), QStringLiteral("12"));
        QCOMPARE(QFontInfo(area->font()).pointSizeF(),
                 QFontInfo(Box("txtLength")->font()).pointSizeF());
    }

    void diagramIsAnEvenRedOutlineOnBlack() {
        form->resize(1000, 800);  // enlarging shows more black and moves nothing
        QCOMPARE(Control("txtLength")->geometry(), QRect(112, 8, 81, 33));
        QCOMPARE(form->Shape1Geometry(), QRect(256, 288, 193, 113));
        const QImage image = form->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        // In device pixels: the outer edges of 256, 288, 193 x 113 each rounded once, and every
        // side the same 2 pixels scaled and rounded, never thinner than 2.
        const int left = qRound(256 * dpr), top = qRound(288 * dpr);
        const int right = qRound(449 * dpr), bottom = qRound(401 * dpr);  // just outside
        const int line = std::max(2, qRound(2 * dpr));
        // A line of pixels as letters: R the outline's pure red, . the background's pure black, ?
        // anything else (a blend).
        const QRgb outline = form1_testing::Colour(tavrel::layout::kShape1.color).rgb() & 0xffffff;
        const QRgb background = form1_testing::Colour(tavrel::layout::kBackground).rgb() & 0xffffff;
        const auto pixels = [&](QPoint from, QPoint step, int count) {
            QString seen;
            for (QPoint p = from; count-- > 0; p += step) {
                const QRgb c = image.pixel(p) & 0xffffff;
                seen += c == outline      ? QLatin1Char('R')
                        : c == background ? QLatin1Char('.')
                                          : QLatin1Char('?');
            }
            return seen;
        };
        const auto expected = [line](int outer) {
            const QString side(line, QLatin1Char('R'));
            return QLatin1Char('.') + side + QString(outer - 2 * line, QLatin1Char('.')) + side +
                   QLatin1Char('.');
        };
        const QPoint middle((left + right) / 2, (top + bottom) / 2);
        QCOMPARE(pixels({left - 1, middle.y()}, {1, 0}, right - left + 2), expected(right - left));
        QCOMPARE(pixels({middle.x(), top - 1}, {0, 1}, bottom - top + 2), expected(bottom - top));
        // Square corners, and black where the window grew.
        for (QPoint corner : {QPoint(left, top), QPoint(right - 1, top), QPoint(left, bottom - 1),
                              QPoint(right - 1, bottom - 1)}) {
            QCOMPARE(pixels(corner, {1, 1}, 1), QStringLiteral("R"));
        }
        QCOMPARE(pixels((QPointF(950, 750) * dpr).toPoint(), {1, 0}, 1), QStringLiteral("."));
        QCOMPARE(pixels((QPointF(600, 100) * dpr).toPoint(), {1, 0}, 1), QStringLiteral("."));
    }

    void followsTheDesktopPalette() {
        // A dark desktop theme: the standard controls and lblArea take its colours, the prompts
        // and the diagram keep theirs.
        const QPalette original = QApplication::palette();
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::Button, QColor(60, 60, 60));
        dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        QApplication::setPalette(dark);
        auto* area = Control<QLabel>("lblArea");
        QTRY_COMPARE(area->palette().color(area->backgroundRole()), QColor(60, 60, 60));
        QCOMPARE(area->palette().color(area->foregroundRole()), QColor(230, 230, 230));
        const QImage image = area->grab().toImage();
        // The face, in the empty box's middle (its frame's rows, whichever Qt draws, are not).
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(60, 60, 60));
        QCOMPARE(Control("Label1")->palette().color(QPalette::WindowText),
                 form1_testing::Colour(tavrel::layout::kPromptText));
        QCOMPARE(Box("txtLength")->palette().color(QPalette::Base), dark.color(QPalette::Base));
        QApplication::setPalette(original);
        QTRY_COMPARE(area->palette().color(area->backgroundRole()),
                     original.color(QPalette::Button));
    }

    void theLookSurvivesPaletteAndStyleChanges() {
        // A desktop switching theme at run time: a light grey palette and another style. The
        // prompts stay red on black (every pixel red, black or a blend of the two), the result
        // takes the new button face.
        const QPalette original = QApplication::palette();
        const QString originalStyle = QApplication::style()->name();
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(originalStyle);
            QApplication::setPalette(original);
        });
        const QPalette grey(QColor(190, 190, 190));
        for (const char* style : {"Windows", "Fusion"}) {
            QApplication::setPalette(grey);
            QApplication::setStyle(QLatin1String(style));
            // As a platform theme may, handing each widget the new palette itself.
            for (QWidget* w : form->findChildren<QLabel*>()) w->setPalette(grey);
            QTest::qWait(0);  // deliver the posted change events
            for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
                QVERIFY2(PromptColoursOnly(Control(name)), style);
            }
            const QImage area = Control("lblArea")->grab().toImage();
            QCOMPARE(area.pixelColor(area.width() / 2, area.height() / 2),
                     grey.color(QPalette::Button));
        }
    }
};

QTEST_MAIN(Form1LayoutTest)
#include "form1_layout_test.moc"
