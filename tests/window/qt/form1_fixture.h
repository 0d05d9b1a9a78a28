// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The widget tests' shared fixture: a new window per test, shown under the offscreen platform,
// its controls by name, and the helpers that judge texts and pixels. Each test file holds one
// concern and runs at the scales where that concern can differ (tests/window/qt/CMakeLists.txt).
#pragma once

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
#include <string_view>

#include "tests/support/mul_div.h"
#include "window/layout.h"
#include "window/qt/accessible.h"
#include "window/qt/form1.h"
#include "window/qt/icon.h"
#include "window/qt/user_locale.h"

namespace form1_testing {

// The facts the tests expect, from the window's table (one test pins the table's own): a colour,
// and what a screen reader names a control by, its prompt's caption or else its own.
inline QColor Colour(tavrel::layout::Rgb c) {
    return QColor(c.red, c.green, c.blue);
}
inline QString SpokenName(std::string_view name) {
    namespace layout = tavrel::layout;
    const layout::ControlSpec& spec = layout::kControls[layout::IndexOf(name)];
    std::string_view text = spec.text;
    for (const layout::ControlSpec& prompt : layout::kControls) {
        if (spec.control && prompt.names == spec.control) text = prompt.text;
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether the platform has made `window` the active window. The offscreen platform activates each
// window it shows, popups included, a little later; a window used and closed before that
// activation arrives is made active after closing, and the application is left with no active
// window and no focus widget. So the tests act on a message box or menu only once it is active.
inline bool IsActive(const QWidget* window) {
    return window != nullptr && window->windowHandle() != nullptr &&
           QGuiApplication::focusWindow() == window->windowHandle();
}

// Answers the next modal message box with `key`, after recording its title and text.
struct MessageBoxAnswer {
    QString title, text;
    bool seen = false;
};

// Keys go where a user's would: to the box's focused button, which is its only one.
inline void AnswerNextMessageBox(MessageBoxAnswer* answer, Qt::Key key,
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
inline int RunEventLoopUntilTheProgramEnds() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    return QApplication::exec();
}

}  // namespace form1_testing

class Form1Fixture : public QObject {
    Q_OBJECT

  protected:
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
                    if (IsPromptInk(window.pixelColor(x, y))) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            QImage alone(QSize(600, 200) * ratio, QImage::Format_RGB32);
            alone.setDevicePixelRatio(ratio);
            alone.fill(form1_testing::Colour(tavrel::layout::kBackground));
            QPainter painter(&alone);
            painter.setFont(label->font());
            painter.setPen(form1_testing::Colour(tavrel::layout::kPromptText));
            painter.drawText(QPointF(50, 100), label->text());
            painter.end();
            int aloneLeft = alone.width(), aloneRight = -1;
            for (int y = 0; y < alone.height(); ++y) {
                for (int x = 0; x < alone.width(); ++x) {
                    if (IsPromptInk(alone.pixelColor(x, y))) {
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

    // A pixel of the prompts' colour, the background's, or a blend of the two (antialiased ink):
    // each channel between theirs.
    static bool IsPromptOrBackground(const QColor& c) {
        const QColor ink = form1_testing::Colour(tavrel::layout::kPromptText);
        const QColor ground = form1_testing::Colour(tavrel::layout::kBackground);
        const auto within = [](int value, int a, int b) {
            return std::min(a, b) <= value && value <= std::max(a, b);
        };
        return within(c.red(), ink.red(), ground.red()) &&
               within(c.green(), ink.green(), ground.green()) &&
               within(c.blue(), ink.blue(), ground.blue());
    }
    // Some of a prompt's ink: a blend that is not the background.
    static bool IsPromptInk(const QColor& c) {
        return c != form1_testing::Colour(tavrel::layout::kBackground) && IsPromptOrBackground(c);
    }

    // Every pixel of the widget the prompts' colour, the background or a blend of the two, and
    // some of the prompts' colour itself.
    static bool PromptColoursOnly(QWidget* widget) {
        const QImage image = widget->grab().toImage();
        int ink = 0, other = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (!IsPromptOrBackground(c)) ++other;
                if (c == form1_testing::Colour(tavrel::layout::kPromptText)) ++ink;
            }
        }
        if (ink > 0 && other == 0) return true;
        qWarning("%s: %d of the prompts' colour, %d neither it nor the background",
                 qPrintable(widget->objectName()), ink, other);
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
};
