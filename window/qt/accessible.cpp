#include "window/qt/accessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

class AreaAccessible final : public QAccessibleWidget {
  public:
    explicit AreaAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const QString value = static_cast<QLabel*>(widget())->text();
        switch (t) {
            case QAccessible::Name: {
                // The prompt comes from the label whose buddy this is ("Area").
                const QString prompt = QAccessibleWidget::text(QAccessible::Name);
                return value.isEmpty() ? prompt : prompt + QLatin1Char(' ') + value;
            }
            case QAccessible::Value:
                return value;
            default:
                return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

}  // namespace

QAccessibleInterface* TavrelAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("Announcer")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    if (className == QLatin1String("Form1")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("lblArea")) {
        return new AreaAccessible(static_cast<QLabel*>(object));
    }
    return nullptr;
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A pixel in the empty top left corner, drawing nothing: the black shows through.
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::Announce(const QString& text) {
    hide();
    setAccessibleName(text);
    show();  // "showing" again: the notification is read
}

namespace {

QObject* quietBox = nullptr;
QAccessible::UpdateHandler passOn = nullptr;

void DropCaretEvents(QAccessibleEvent* event) {
    if (event->object() == quietBox && (event->type() == QAccessible::TextCaretMoved ||
                                        event->type() == QAccessible::TextSelectionChanged)) {
        return;
    }
    // Everything else takes its usual way: to the handler there was, or to the platform's.
    QAccessible::installUpdateHandler(passOn);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(DropCaretEvents);
}

}  // namespace

void WithoutCaretEvent(QObject* box, const std::function<void()>& change) {
    quietBox = box;
    passOn = QAccessible::installUpdateHandler(DropCaretEvents);
    change();
    QAccessible::installUpdateHandler(passOn);
    quietBox = nullptr;
}
