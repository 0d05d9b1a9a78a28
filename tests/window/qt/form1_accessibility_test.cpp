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
};

QTEST_MAIN(Form1AccessibilityTest)
#include "form1_accessibility_test.moc"
