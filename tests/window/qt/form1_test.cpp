// The window driven as a user drives it, under the offscreen platform.
#include "window/qt/form1.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

#include "tests/support/mul_div.h"
#include "window/qt/accessible.h"
#include "window/qt/icon.h"
#include "window/qt/user_locale.h"

namespace {

// Whether the platform has made `window` the active window. The offscreen platform activates each
// window it shows, popups included, a little later; a window used and closed before that
// activation arrives is made active after closing, and the application is left with no active
// window and no focus widget. So the tests act on a message box or menu only once it is active.
bool IsActive(const QWidget* window) {
    return window != nullptr && window->windowHandle() != nullptr &&
           QGuiApplication::focusWindow() == window->windowHandle();
}

// Answers the next modal message box with `key`, after recording its title and text.
struct MessageBoxAnswer {
    QString title, text;
    bool seen = false;
};

// Keys go where a user's would: to the box's focused button, which is its only one.
void AnswerNextMessageBox(MessageBoxAnswer* answer, Qt::Key key,
                          QDeadlineTimer deadline = QDeadlineTimer(30000)) {
    QTimer::singleShot(10, [answer, key, deadline] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!IsActive(box)) {
            // Looked for until a deadline that a loaded machine cannot reach, so that a late box
            // is still answered instead of blocking the test.
            if (!deadline.hasExpired()) AnswerNextMessageBox(answer, key, deadline);
            return;  // the test then fails on `seen`
        }
        answer->seen = true;
        answer->title = box->windowTitle();
        answer->text = box->text();
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box->defaultButton();
        QTest::keyClick(focused, key);
    });
}

// The program's own event loop, as main runs it, until the program ends it; a loop that does
// not end within 5 s is ended with status 1.
int RunEventLoopUntilTheProgramEnds() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    return QApplication::exec();
}

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Form1> form;
    template <class T = QWidget>
    T* Control(const char* name) const {
        auto* w = form->findChild<T*>(QLatin1String(name));
        if (w == nullptr) qFatal("no control %s", name);
        return w;
    }
    QLineEdit* Box(const char* name) const { return Control<QLineEdit>(name); }
    QString Area() const { return Control<QLabel>("lblArea")->text(); }
    void Press(const char* button, Qt::Key key = Qt::Key_Space) {
        Control(button)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Control(button), key);
    }

    // No two controls overlap, nor any the outline, and "Width" stays left of the outline.
    bool NothingOverlaps() const {
        const QList<QWidget*> all =
            form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        bool clear = Control("Label5")->geometry().right() < form->Shape1Geometry().left();
        for (QWidget* a : all) {
            if (a->geometry().intersects(form->Shape1Geometry())) {
                qWarning("%s overlaps the outline", qPrintable(a->objectName()));
                clear = false;
            }
            for (QWidget* b : all) {
                if (a != b && a->geometry().intersects(b->geometry())) {
                    qWarning("%s overlaps %s", qPrintable(a->objectName()),
                             qPrintable(b->objectName()));
                    clear = false;
                }
            }
        }
        return clear;
    }

    // The pixels a change of a control's text changes, in device pixels of its own grab.
    template <class Change>
    static QRect InkOf(QWidget* widget, Change change) {
        const QImage before = widget->grab().toImage();
        change();
        const QImage after = widget->grab().toImage();
        QRect ink;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) != before.pixel(x, y)) ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    }

    // How tall `text` is in `font` when nothing clips it, in device pixels.
    static int UnclippedInkHeight(const QFont& font, const QString& text, qreal deviceRatio) {
        QImage image(QSize(400, 400) * deviceRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(deviceRatio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(100, 200), text);
        painter.end();
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom - top + 1;
    }

    // Every caption and a typed digit whole, judged by pixels: a caption's ink keeps clear of
    // its button's edges (a cut one runs into them), a digit's ink is as tall as it is unclipped.
    void EveryTextIsWhole() {
        for (const char* name : {"cmdCalculate", "cmdClear", "cmdExit"}) {
            auto* button = Control<QPushButton>(name);
            const QString caption = button->text();
            button->setText(QString());
            const QRect ink = InkOf(button, [&] { button->setText(caption); });
            const QSize device = button->grab().size();
            QVERIFY2(!ink.isEmpty(), name);
            QVERIFY2(ink.left() >= 2 && ink.right() <= device.width() - 3 && ink.top() >= 2 &&
                         ink.bottom() <= device.height() - 3,
                     qPrintable(QStringLiteral("%1: ink %2,%3 to %4,%5 in %6x%7")
                                    .arg(QLatin1String(name))
                                    .arg(ink.left())
                                    .arg(ink.top())
                                    .arg(ink.right())
                                    .arg(ink.bottom())
                                    .arg(device.width())
                                    .arg(device.height())));
        }
        for (const char* name : {"txtLength", "txtWidth"}) {
            QLineEdit* box = Box(name);
            box->clearFocus();  // no blinking caret in the pixels
            const QRect ink = InkOf(box, [&] { box->setText(QStringLiteral("8")); });
            const int whole =
                UnclippedInkHeight(box->font(), QStringLiteral("8"), box->devicePixelRatioF());
            QVERIFY2(std::abs(ink.height() - whole) <= 1,
                     qPrintable(QStringLiteral("%1: the digit is %2 high, whole %3")
                                    .arg(QLatin1String(name))
                                    .arg(ink.height())
                                    .arg(whole)));
            box->clear();
        }
    }

    // Every prompt drawn whole, judged by the pixels of the window: the red ink of its caption in
    // the window is as wide as the caption drawn alone, unclipped, in the prompt's font, so no
    // box covers its end; and the ink is red on black alone.
    void EveryPromptIsWhole() {
        const QImage window = form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
            auto* label = Control<QLabel>(name);
            const QRect place(label->geometry().topLeft() * ratio,
                              label->geometry().size() * ratio);
            int left = window.width(), right = -1;
            // Where the prompt is (a box over its end would hide the end).
            for (int y = place.top(); y <= place.bottom(); ++y) {
                for (int x = place.left(); x <= place.right(); ++x) {
                    const QColor c = window.pixelColor(x, y);
                    if (c.red() > 0 && c.green() == 0 && c.blue() == 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            QImage alone(QSize(600, 200) * ratio, QImage::Format_RGB32);
            alone.setDevicePixelRatio(ratio);
            alone.fill(Qt::black);
            QPainter painter(&alone);
            painter.setFont(label->font());
            painter.setPen(Qt::red);
            painter.drawText(QPointF(50, 100), label->text());
            painter.end();
            int aloneLeft = alone.width(), aloneRight = -1;
            for (int y = 0; y < alone.height(); ++y) {
                for (int x = 0; x < alone.width(); ++x) {
                    if (qRed(alone.pixel(x, y)) > 0) {
                        aloneLeft = std::min(aloneLeft, x);
                        aloneRight = std::max(aloneRight, x);
                    }
                }
            }
            QVERIFY2(std::abs((right - left) - (aloneRight - aloneLeft)) <= 1,
                     qPrintable(QStringLiteral("%1 in %2 %3 pt: %4 pixels of ink, %5 alone")
                                    .arg(QLatin1String(name), label->font().family())
                                    .arg(label->font().pointSizeF())
                                    .arg(right - left + 1)
                                    .arg(aloneRight - aloneLeft + 1)));
        }
    }

    // Every pixel of the widget red, black or a blend of the two, and some pure red.
    static bool RedOnBlackOnly(QWidget* widget) {
        const QImage image = widget->grab().toImage();
        int red = 0, other = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.green() != 0 || c.blue() != 0) ++other;
                if (c == QColor(255, 0, 0)) ++red;
            }
        }
        if (red > 0 && other == 0) return true;
        qWarning("%s: %d red, %d neither red nor black", qPrintable(widget->objectName()), red,
                 other);
        return false;
    }

    // The desktop's UI font at `points` (0: as it is) until the returned guard goes.
    [[nodiscard]] static auto DesktopFontAt(qreal points) {
        const QFont original = QApplication::font();
        if (points > 0) {
            QFont font = original;
            font.setPointSizeF(points);
            QApplication::setFont(font);
        }
        return qScopeGuard([original] { QApplication::setFont(original); });
    }
    // A new window for the font and locale now set, shown.
    bool ShowNewForm() {
        form = std::make_unique<Form1>();
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }

  private slots:
    void initTestCase() { QAccessible::installFactory(TavrelAccessibleFactory); }
    void init() {
        qunsetenv("LC_ALL");
        qunsetenv("LC_NUMERIC");
        qputenv("LANG", "C.UTF-8");
        form = std::make_unique<Form1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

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
        QCOMPARE(w->metaObject()->className(), kind);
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
            // As drawn: red text on black, no frame (the corners black like the rest).
            QVERIFY(RedOnBlackOnly(label));
            const QImage image = label->grab().toImage();
            QCOMPARE(image.pixelColor(0, 0), QColor(0, 0, 0));
            QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(0, 0, 0));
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
        // One pixel of frame (in logical pixels), not more.
        QCOMPARE(empty.pixelColor(w / 2, h - 1 - qCeil(empty.devicePixelRatio())), face);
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

    void startsEmptyWithTheFocusInTheLengthBox() {
        QCOMPARE(QApplication::focusWidget(), Box("txtLength"));
        QTest::keyClicks(QApplication::focusWidget(), "42");
        QCOMPARE(Box("txtLength")->text(), QStringLiteral("42"));
        QCOMPARE(Box("txtWidth")->text(), QString());
        QCOMPARE(Area(), QString());
    }

    void tabVisitsTheFiveControlsInOrder() {
        const QList<QWidget*> order = {Box("txtLength"), Box("txtWidth"), Control("cmdCalculate"),
                                       Control("cmdClear"), Control("cmdExit")};
        for (int i = 1; i <= 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i % 5]);
        }
        for (int i = 4; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void keyboardRhythmOfCalculateAndClear_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void keyboardRhythmOfCalculateAndClear() {
        QFETCH(int, key);
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Control("cmdCalculate"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(Area(), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), Control("cmdClear"));  // next key clears
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(Box("txtLength")->text(), QString());
        QCOMPARE(Box("txtWidth")->text(), QString());
        QCOMPARE(Area(), QString());
        QCOMPARE(QApplication::focusWidget(), Box("txtLength"));
    }

    void holdingEnterOnCalculatePressesItOnce() {
        Box("txtLength")->setText(QStringLiteral("2"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        Control("cmdCalculate")->setFocus();
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Area(), QStringLiteral("6"));
        QCOMPARE(QApplication::focusWidget(), Control("cmdClear"));
        // The held key's repeats now reach Clear, and must not press it.
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                             true);
            QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        }
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Area(), QStringLiteral("6"));
        for (auto modifier : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifier);
            QCOMPARE(Area(), QStringLiteral("6"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Area(), QString());
    }

    void enterAndEscapePressNothing() {
        Box("txtLength")->setText(QStringLiteral("3"));
        Box("txtWidth")->setText(QStringLiteral("4"));
        for (const char* box : {"txtLength", "txtWidth"}) {
            Box(box)->setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(Box(box), key);
                QCOMPARE(Area(), QString());
                QCOMPARE(QApplication::focusWidget(), Box(box));
            }
        }
        Press("cmdClear", Qt::Key_Escape);
        QCOMPARE(Box("txtLength")->text(), QStringLiteral("3"));
        QVERIFY(form->isVisible());
    }

    void mouseClicksOnButtonsRunTheirCommands() {
        Box("txtLength")->setText(QStringLiteral("2.5"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton);
        QCOMPARE(Area(), QStringLiteral("7.5"));
        QCOMPARE(QApplication::focusWidget(), Control("cmdClear"));
        Box("txtLength")->setText(QStringLiteral("9"));  // editing leaves the area as it was
        QCOMPARE(Area(), QStringLiteral("7.5"));
        QTest::mouseClick(Control("cmdClear"), Qt::LeftButton);
        QCOMPARE(Area(), QString());
        QCOMPARE(QApplication::focusWidget(), Box("txtLength"));
    }

    void clicksOnPassivePartsChangeNothing() {
        Box("txtWidth")->setFocus();
        Box("txtLength")->setText(QStringLiteral("3"));
        const QPoint points[] = {
            Control("Label1")->geometry().center(), Control("lblArea")->geometry().center(),
            Control("Label4")->geometry().center(), form->Shape1Geometry().center(),
            form->Shape1Geometry().topLeft(),       QPoint(650, 550)};
        for (const QPoint& p : points) {
            QWidget* target = form->childAt(p) ? form->childAt(p) : form.get();
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(form.get(), p));
            QCOMPARE(QApplication::focusWidget(), Box("txtWidth"));
            QCOMPARE(Area(), QString());
        }
    }

    void overflowIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("answer");
        QTest::newRow("length, Enter") << "1E400"
                                       << "4"
                                       << "The length is too large." << int(Qt::Key_Return);
        QTest::newRow("length beyond a single, Escape")
            << "3.5E+38"
            << "4"
            << "The length is too large." << int(Qt::Key_Escape);
        QTest::newRow("width, Space") << "3"
                                      << "1E400"
                                      << "The width is too large." << int(Qt::Key_Space);
        QTest::newRow("area, Escape") << "1E+20"
                                      << "1E+20"
                                      << "The area is too large." << int(Qt::Key_Escape);
    }
    void overflowIsReportedAndChangesNothing() {
        QFETCH(QString, length);
        QFETCH(QString, width);
        QFETCH(QString, message);
        QFETCH(int, answer);
        Box("txtLength")->setText(QStringLiteral("3"));
        Box("txtWidth")->setText(QStringLiteral("4"));
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("12"));

        Box("txtLength")->setText(length);
        Box("txtWidth")->setText(width);
        MessageBoxAnswer seen;
        AnswerNextMessageBox(&seen, Qt::Key(answer));
        Press("cmdCalculate");
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Tavrel"));
        QCOMPARE(seen.text, message);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(Area(), QStringLiteral("12"));
        // The window's own focus; it returns to the screen when the window is active again.
        QCOMPARE(form->focusWidget(), Control("cmdCalculate"));
        QCOMPARE(Box("txtLength")->text(), length);
    }

    void longPastedTextIsReadWhole() {
        // 39,999 blanks and a 5: a box cut at Qt's default 32767 would read 0.
        QApplication::clipboard()->setText(QString(39999, QLatin1Char(' ')) + QLatin1Char('5'));
        Box("txtLength")->setFocus();
        QTest::keyClick(Box("txtLength"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Box("txtLength")->text().size(), 40000);
        Box("txtWidth")->setText(QStringLiteral("2"));
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("10"));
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
        // A line of pixels as letters: R pure red, . pure black, ? anything else (a blend).
        const auto pixels = [&](QPoint from, QPoint step, int count) {
            QString seen;
            for (QPoint p = from; count-- > 0; p += step) {
                const QRgb c = image.pixel(p) & 0xffffff;
                seen += c == 0xff0000 ? QLatin1Char('R')
                        : c == 0      ? QLatin1Char('.')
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

    void screenReadersHearNamesAndTheArea() {
        const auto iface = [this](const char* name) {
            return QAccessible::queryAccessibleInterface(Control(name));
        };
        const struct {
            const char* control;
            QAccessible::Role role;
            const char* name;
        } expected[] = {
            {"txtLength", QAccessible::EditableText, "Enter the Length"},
            {"txtWidth", QAccessible::EditableText, "Enter the Width"},
            {"cmdCalculate", QAccessible::Button, "Calculate"},
            {"cmdClear", QAccessible::Button, "Clear"},
            {"cmdExit", QAccessible::Button, "Exit"},
            {"lblArea", QAccessible::StaticText, "Area"},
        };
        for (const auto& e : expected) {
            QAccessibleInterface* a = iface(e.control);
            QVERIFY2(a != nullptr, e.control);
            QCOMPARE(a->role(), e.role);
            QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(e.name));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name),
                 QStringLiteral("Area of a Tavrel"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
        QVERIFY(Control<QLabel>("Label1")->buddy() == Box("txtLength"));

        // A new area raises a change of lblArea's name and of its text.
        static QList<QObject*> nameChanges;
        static QStringList textChanges;
        nameChanges.clear();
        textChanges.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::NameChanged) nameChanges << event->object();
            if (event->type() == QAccessible::TextUpdated) {
                textChanges << static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
            }
        });
        // As an assistive technology's arrival would; offscreen has no AT-SPI bus to do it.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        Box("txtLength")->setText(QStringLiteral("3"));
        Box("txtWidth")->setText(QStringLiteral("4"));
        Press("cmdCalculate");
        QAccessible::installUpdateHandler(nullptr);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QVERIFY(nameChanges.contains(Control("lblArea")));
        QCOMPARE(textChanges, QStringList{QStringLiteral("12")});
        QCOMPARE(iface("lblArea")->text(QAccessible::Name), QStringLiteral("Area 12"));
        QCOMPARE(iface("lblArea")->text(QAccessible::Value), QStringLiteral("12"));
        // The area alone is its text, and the prompt that names it is not its label as well:
        // a screen reader reads both ("Area Area 12").
        QAccessibleTextInterface* text = iface("lblArea")->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("12"));
        QVERIFY(iface("lblArea")->relations(QAccessible::Label).isEmpty());
        QVERIFY(iface("lblArea")->state().readOnly);
        QCOMPARE(iface("lblArea")->text(QAccessible::Description),
                 QStringLiteral("Ctrl+C copies the area."));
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
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 4), QColor(60, 60, 60));
        QCOMPARE(Control("Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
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
                QVERIFY2(RedOnBlackOnly(Control(name)), style);
            }
            const QImage area = Control("lblArea")->grab().toImage();
            QCOMPARE(area.pixelColor(area.width() / 2, area.height() / 2),
                     grey.color(QPalette::Button));
        }
    }

    void ctrlCCopiesTheAreaWhereverTheFocusIs() {
        qputenv("LC_ALL", "de_DE.UTF-8");
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("before"));  // nothing to copy yet

        Box("txtLength")->setText(QStringLiteral("2.5"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("7,5"));
        const struct {
            const char* focus;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } rows[] = {
            {"cmdClear", Qt::Key_C, Qt::ControlModifier},  // where Calculate leaves the focus
            {"cmdCalculate", Qt::Key_C, Qt::ControlModifier},
            {"cmdExit", Qt::Key_C, Qt::ControlModifier},
            {"txtLength", Qt::Key_C, Qt::ControlModifier},  // a box with nothing selected
            {"txtWidth", Qt::Key_Insert, Qt::ControlModifier},
        };
        for (const auto& row : rows) {
            clipboard->setText(QStringLiteral("x"));
            Control(row.focus)->setFocus(Qt::MouseFocusReason);  // Tab would select a box's text
            QTest::keyClick(Control(row.focus), row.key, row.modifiers);
            QCOMPARE(clipboard->text(), QStringLiteral("7,5"));
            QCOMPARE(QApplication::focusWidget(), Control(row.focus));  // the focus stays
        }
        QCOMPARE(Area(), QStringLiteral("7,5"));  // and nothing was pressed

        // A selection in the focused box is the box's to copy.
        Box("txtLength")->setFocus(Qt::TabFocusReason);
        Box("txtLength")->selectAll();
        QTest::keyClick(Box("txtLength"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("2.5"));
    }

    void theResultsMenuCopiesTheArea() {
        qputenv("LC_ALL", "de_DE.UTF-8");
        QClipboard* clipboard = QApplication::clipboard();
        QWidget* area = Control("lblArea");
        // Opens the menu as `reason` would, and chooses its one item if enabled; returns the
        // items' captions and whether each was enabled.
        const auto openMenu = [](QContextMenuEvent::Reason reason, QWidget* at) {
            // Shared with the timer that looks for the menu, which may outlive this call when
            // no menu opens; `done` then stops it.
            struct State {
                QStringList items;
                bool done = false;
                QDeadlineTimer deadline{30000};
                std::function<void()> look;
            };
            const auto state = std::make_shared<State>();
            state->look = [weak = std::weak_ptr<State>(state)] {
                const auto s = weak.lock();
                if (!s || s->done) return;
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!IsActive(menu)) {
                    if (!s->deadline.hasExpired()) QTimer::singleShot(10, s->look);
                    return;
                }
                for (QAction* action : menu->actions()) {
                    s->items << action->text() + (action->isEnabled() ? "" : " (off)");
                    if (action->isEnabled()) action->trigger();
                }
                menu->close();
            };
            QTimer::singleShot(10, state->look);
            const QPoint pos = at->rect().center();
            QContextMenuEvent event(reason, pos, at->mapToGlobal(pos));
            QApplication::sendEvent(at, &event);  // returns once the menu is closed
            state->done = true;
            return state->items;
        };
        clipboard->setText(QStringLiteral("before"));
        QCOMPARE(openMenu(QContextMenuEvent::Mouse, area), QStringList{"Copy (off)"});
        QCOMPARE(clipboard->text(), QStringLiteral("before"));

        Box("txtLength")->setText(QStringLiteral("2.5"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        Press("cmdCalculate");
        QCOMPARE(openMenu(QContextMenuEvent::Mouse, area), QStringList{"Copy"});
        QCOMPARE(clipboard->text(), QStringLiteral("7,5"));
        // The menu key where the focus is on a button, which has no menu of its own.
        clipboard->setText(QStringLiteral("x"));
        QTRY_COMPARE(QApplication::focusWidget(), Control("cmdClear"));
        QCOMPARE(openMenu(QContextMenuEvent::Keyboard, Control("cmdClear")), QStringList{"Copy"});
        QCOMPARE(clipboard->text(), QStringLiteral("7,5"));
        QTRY_COMPARE(QApplication::focusWidget(), Control("cmdClear"));
        // A right click elsewhere on the window opens nothing.
        QCOMPARE(openMenu(QContextMenuEvent::Mouse, Control("Label5")), QStringList{});
    }

    void installedIconsAreTheDrawnIcon() {
        for (int size : {16, 32, 48}) {
            const QImage installed(QStringLiteral(TAVREL_ICON_DIR "/tavrel-%1.png").arg(size));
            QCOMPARE(installed.size(), QSize(size, size));
            QCOMPARE(installed.convertToFormat(QImage::Format_ARGB32), DrawIcon(size));
            QCOMPARE(DrawIcon(size).pixelColor(size / 8, size / 2), QColor(255, 0, 0));
            QCOMPARE(DrawIcon(size).pixelColor(size / 2, size / 2), QColor(0, 0, 0));
        }
        QCOMPARE(TavrelIcon().availableSizes().size(), 3);

        // The Windows icon, read by Qt's own ICO decoder: its directory names the sizes and
        // colour depths Windows picks from, and every image is the same drawing.
        QFile file(QStringLiteral(TAVREL_ICON_DIR "/tavrel.ico"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The classic three, then today's sizes in 32-bit colour; the largest as a PNG.
        const struct {
            int size, bitsPerPixel;
        } images[] = {{32, 1},  {32, 4},  {16, 4},  {16, 32}, {20, 32}, {24, 32},
                      {32, 32}, {40, 32}, {48, 32}, {64, 32}, {256, 32}};
        const int count = int(std::size(images));
        QImageReader reader(QStringLiteral(TAVREL_ICON_DIR "/tavrel.ico"), "ico");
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

    void closingThroughTheFrameEndsTheProgram() {
        // The frame's close button sends a close event: nothing refuses it, and as the last
        // window goes the event loop ends with status 0.
        Box("txtLength")->setText(QStringLiteral("3"));
        QTimer::singleShot(0, form.get(), [this] { form->close(); });
        QCOMPARE(RunEventLoopUntilTheProgramEnds(), 0);
        QVERIFY(!form->isVisible());
    }

    void exitEndsTheProgramWithStatusZero() {
        Box("txtLength")
            ->setText(QStringLiteral("3"));  // nothing is asked, whatever the boxes hold
        QTimer::singleShot(0, form.get(), [this] { Press("cmdExit"); });
        QCOMPARE(RunEventLoopUntilTheProgramEnds(), 0);
        QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
