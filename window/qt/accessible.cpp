// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/accessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "window/qt/form1.h"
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

Announcer::Announcer(QWidget* parent) : QWidget(parent), lingers_(new QTimer(this)) {
    lingers_->setSingleShot(true);
    lingers_->setInterval(tavrel::rules::kAnnouncementLingersMs);
    connect(lingers_, &QTimer::timeout, this, &QWidget::hide);
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A pixel in the empty top left corner, drawing nothing: the black shows through.
    setGeometry(0, 0, 1, 1);
    hide();
}

void SetResultText(QLabel* result, const QString& text) {
    const QString old = result->text();
    result->setText(text);  // raises the change of name
    QAccessibleTextUpdateEvent event(result, 0, old, text);
    QAccessible::updateAccessibility(&event);
}

void Announcer::Announce(const QString& text) {
    hide();
    setAccessibleName(text);
    show();  // "showing" again: the notification is read
    lingers_->start();
}

namespace {

std::vector<QObject*> quietBoxes;  // innermost last
QAccessible::UpdateHandler passOn = nullptr;

void DropCaretEvents(QAccessibleEvent* event) {
    const bool caret = event->type() == QAccessible::TextCaretMoved ||
                       event->type() == QAccessible::TextSelectionChanged;
    if (caret &&
        std::find(quietBoxes.begin(), quietBoxes.end(), event->object()) != quietBoxes.end()) {
        return;
    }
    // Everything else takes its usual way: to the handler there was, or to the platform's.
    QAccessible::installUpdateHandler(passOn);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(DropCaretEvents);
}

}  // namespace

void WithoutCaretEvent(QObject* box, const std::function<void()>& change) {
    // Only the outermost call puts the filter in: a nested one would take the filter for the
    // handler to pass events on to, and every event would go round it without end.
    struct Quiet {
        explicit Quiet(QObject* object) : outermost(quietBoxes.empty()) {
            quietBoxes.push_back(object);
            if (outermost) passOn = QAccessible::installUpdateHandler(DropCaretEvents);
        }
        ~Quiet() {
            quietBoxes.pop_back();
            if (outermost) QAccessible::installUpdateHandler(passOn);
        }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
        const bool outermost;
    } quiet(box);
    change();
}

namespace {

// Runs a box's own focus handling without its caret and selection events: the line edit selects
// its text as the focus arrives by Tab and drops the selection as it leaves, and a screen reader
// took each for the user's, saying "selected" before the box's name and "Text unselected." on the
// way out. The focus event that follows reads the box and its selection once.
class QuietFocusSelection final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* box, QEvent* event) override {
        if (running_ || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)) {
            return false;
        }
        running_ = true;
        WithoutCaretEvent(box, [box, event] { QCoreApplication::sendEvent(box, event); });
        running_ = false;
        return true;
    }

  private:
    bool running_ = false;
};

}  // namespace

void QuietenFocusSelection(QWidget* box) {
    box->installEventFilter(new QuietFocusSelection(box));
}

QRect NumberBox::CharacterRect(int offset) const {
    const QString shown = text();
    if (offset < 0 || offset >= shown.size()) return {};
    // The caret's rectangle is centred on the caret where the box draws it, scrolled as it is:
    // the other characters lie at their advances from it.
    const QFontMetrics metrics(font());
    const int caret =
        cursorRect().center().x() - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const int height = metrics.height();
    // On the box's line, centred as the box draws it, level with the prompt, which a review of
    // the screen must read first.
    return {caret + metrics.horizontalAdvance(shown.left(offset)),
            (this->height() - height + 1) / 2, metrics.horizontalAdvance(shown.mid(offset, 1)),
            height};
}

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
    if (auto* form = qobject_cast<Form1*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    return nullptr;
}
