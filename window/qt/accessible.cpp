// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include "window/qt/widgets.h"
#include "window/rules.h"

namespace {

// The result: named by its prompt and the area together ("Area 12"), its text and value the area
// alone ("12"). Not labelled by the prompt beside it: Orca reads a label's relation and its name
// both ("Area Area 12 label."); a review of the screen takes the prompt and the text ("Area 12").
class AreaAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AreaAccessible(ResultLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: {
                // The prompt comes from the label whose buddy this is ("Area").
                const QString prompt = QAccessibleWidget::text(QAccessible::Name);
                return Shown().isEmpty() ? prompt : prompt + QLatin1Char(' ') + Shown();
            }
            case QAccessible::Value:
                return Shown();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto all = QAccessibleWidget::relations(match);
        all.removeIf([](const auto& relation) { return relation.second == QAccessible::Label; });
        return all;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int start, int end) const override { return Shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    // Where the label draws each character, from the left of its contents past the indent. The
    // panel holds one line, and each character's cell spans its height, as a screen reader takes
    // a one-line box's: the area then reviews on the line of its prompt, after it.
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) return {};
        const QLabel* label = Label();
        const QFontMetrics metrics(label->font());
        const QRect contents = label->contentsRect();
        const QRect rect(
            contents.left() + label->indent() + metrics.horizontalAdvance(shown.left(offset)),
            contents.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), contents.height());
        return {label->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int i = 0; i < characterCount(); ++i) {
            if (characterRect(i).contains(point)) return i;
        }
        return -1;
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    // Read only, with no caret or selection of its own.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

  private:
    const QLabel* Label() const { return static_cast<const QLabel*>(widget()); }
    QString Shown() const { return Label()->text(); }
};

}  // namespace

namespace {

// A number box as an editable text, from the line edit's public API. Its whole text is one run
// of attributes: Qt's own gives each character an empty run, from which Orca rebuilds the line
// short of its last character ("1E3" for "1E30") or without it ("4" dropped from the focus line).
class BoxAccessible final : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
  public:
    explicit BoxAccessible(NumberBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Box()->text() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
        } else if (!Box()->isReadOnly()) {
            Box()->setText(text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Box()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override {
        const bool has = index == 0 && Box()->hasSelectedText();
        *start = has ? Box()->selectionStart() : 0;
        *end = has ? Box()->selectionEnd() : 0;
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) Box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return Box()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QRect rect = Box()->CharacterRect(offset);
        return rect.isEmpty() ? rect : QRect(Box()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        Box()->setCursorPosition(end);
        Box()->setCursorPosition(start);
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (!Box()->isReadOnly()) Box()->setText(Box()->text().replace(start, end - start, text));
    }

  private:
    NumberBox* Box() const { return static_cast<NumberBox*>(widget()); }
};

}  // namespace

QAccessibleInterface* TavrelAccessibleFactory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<NumberBox*>(object)) return new BoxAccessible(box);
    if (auto* result = qobject_cast<ResultLabel*>(object)) return new AreaAccessible(result);
    if (auto* announcer = qobject_cast<Announcer*>(object)) {
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    }
    if (auto* frame = qobject_cast<WindowFrame*>(object)) {
        return new QAccessibleWidget(frame, QAccessible::Window);
    }
    return nullptr;
}
