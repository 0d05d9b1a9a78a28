// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What a screen reader gets: names, roles, the area, its announcements, and where each text lies.
#include "tests/window/qt/form1_fixture.h"

using namespace form1_testing;

class Form1AccessibilityTest : public Form1Fixture {
    Q_OBJECT

  private slots:
    void screenReadersHearNamesAndTheArea() {
        const auto iface = [this](const char* name) {
            return QAccessible::queryAccessibleInterface(Control(name));
        };
        // Each box named by its prompt, each button by its caption, the empty result by its
        // prompt: the names the table gives.
        const struct {
            const char* control;
            QAccessible::Role role;
        } expected[] = {
            {"txtLength", QAccessible::EditableText}, {"txtWidth", QAccessible::EditableText},
            {"cmdCalculate", QAccessible::Button},    {"cmdClear", QAccessible::Button},
            {"cmdExit", QAccessible::Button},         {"lblArea", QAccessible::StaticText},
        };
        for (const auto& e : expected) {
            QAccessibleInterface* a = iface(e.control);
            QVERIFY2(a != nullptr, e.control);
            QCOMPARE(a->role(), e.role);
            QCOMPARE(a->text(QAccessible::Name), form1_testing::SpokenName(e.control));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name),
                 QString::fromUtf8(tavrel::layout::kTitle.data(),
                                   static_cast<qsizetype>(tavrel::layout::kTitle.size())));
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

    // Every object of the window has one interface in Qt's cache, built for it alone: a second
    // one for the same object (a factory asking Qt for its own from inside) makes a debug Qt stop,
    // and which one a screen reader gets then rests on the cache's hash order.
    void eachObjectHasOneInterface() {
        QList<QObject*> objects{form.get(), form->findChild<Announcer*>()};
        for (const auto& spec : tavrel::layout::kControls) {
            objects << Control(std::string(spec.name).c_str());
        }
        QAccessible::Id last = 0;
        for (QObject* object : objects) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
            QVERIFY2(iface != nullptr, qPrintable(object->objectName()));
            QCOMPARE(QAccessible::queryAccessibleInterface(object), iface);
            last = std::max(last, QAccessible::uniqueId(iface));
        }
        // Qt numbers the interfaces it caches upwards from 2^31.
        for (QObject* object : objects) {
            int cached = 0;
            for (QAccessible::Id id = 0x80000000u; id <= last; ++id) {
                const QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
                if (iface != nullptr && iface->object() == object) ++cached;
            }
            QVERIFY2(cached == 1, qPrintable(object->objectName() + QStringLiteral(": ") +
                                             QString::number(cached) + QStringLiteral(" cached")));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(form->findChild<Announcer*>())->role(),
                 QAccessible::Notification);
    }

    // A box as an editable text: its number whole in one run, its selection the box's, edits
    // through the interface reaching the box, and each character where the box draws it, left
    // to right on the box's line, level with its prompt.
    void boxesAreEditableTextsReadWhole() {
        QLineEdit* box = Box("txtLength");
        box->setText(QStringLiteral("1E30"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text != nullptr && iface->editableTextInterface() != nullptr);
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("1E30"));
        QVERIFY(iface->state().editable && iface->state().selectableText);
        int start = -1, end = -1;
        text->attributes(2, &start, &end);
        QCOMPARE(QPair(start, end), QPair(0, 4));
        box->setSelection(1, 2);
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(QPair(start, end), QPair(1, 3));
        text->removeSelection(0);
        QVERIFY(!box->hasSelectedText());
        iface->editableTextInterface()->insertText(4, QStringLiteral("5"));
        QCOMPARE(box->text(), QStringLiteral("1E305"));
        iface->editableTextInterface()->deleteText(3, 5);
        QCOMPARE(box->text(), QStringLiteral("1E3"));

        const QRect inBox(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect prompt(Control("Label1")->mapToGlobal(QPoint(0, 0)), Control("Label1")->size());
        int previousRight = inBox.left();
        for (int i = 0; i < text->characterCount(); ++i) {
            const QRect cell = text->characterRect(i);
            QVERIFY2(inBox.contains(cell), qPrintable(QString::number(i)));
            QVERIFY2(cell.left() >= previousRight - 1, qPrintable(QString::number(i)));
            QVERIFY2(std::abs(cell.center().y() - inBox.center().y()) <= 1,
                     qPrintable(QString::number(i)));
            const int at = text->offsetAtPoint(cell.center());  // the nearer of its two edges
            QVERIFY2(at == i || at == i + 1, qPrintable(QString::number(at)));
            previousRight = cell.right();
        }
        QVERIFY(prompt.right() < text->characterRect(0).left());
        QVERIFY(text->characterRect(3).isEmpty());
    }

    // The program's own changes of boxes, one inside another, keep both boxes' caret events
    // from screen readers and pass every other event on; afterwards all pass again.
    void quietChangesNest() {
        static QList<QPair<QObject*, QAccessible::Event>> heard;
        heard.clear();
        QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { heard << qMakePair(event->object(), event->type()); });
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QLineEdit* length = Box("txtLength");
        QLineEdit* width = Box("txtWidth");
        const auto carets = [](QObject* box) {
            return std::count_if(heard.begin(), heard.end(), [box](const auto& e) {
                return e.first == box && (e.second == QAccessible::TextCaretMoved ||
                                          e.second == QAccessible::TextSelectionChanged);
            });
        };
        const auto any = [](QObject* box) {
            return std::count_if(heard.begin(), heard.end(),
                                 [box](const auto& e) { return e.first == box; });
        };
        WithoutCaretEvent(length, [&] {
            WithoutCaretEvent(width, [&] { width->setText(QStringLiteral("4")); });
            length->setText(QStringLiteral("3"));
        });
        QCOMPARE(carets(length) + carets(width), 0);
        QVERIFY(any(length) > 0 && any(width) > 0);  // the text changes themselves still heard
        length->setText(QStringLiteral("33"));
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        QVERIFY(carets(length) > 0);  // the filter is gone
    }
};

QTEST_MAIN(Form1AccessibilityTest)
#include "form1_accessibility_test.moc"
