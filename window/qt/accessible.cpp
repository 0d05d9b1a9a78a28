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
    if (className == QLatin1String("Form1")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("lblArea")) {
        return new AreaAccessible(static_cast<QLabel*>(object));
    }
    return nullptr;
}
