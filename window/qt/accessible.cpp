#include "window/qt/accessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

// The result: named by its prompt and the area together ("Area 12"), its text and value the area
// alone ("12"). Not labelled by the prompt beside it: Orca reads a label's relation and its name
// both ("Area Area 12 label."); a review of the screen takes the prompt and the text ("Area 12").
class AreaAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AreaAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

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

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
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

namespace {

// A line edit as Qt's own accessible presents it, but with the whole text as one run of
// attributes: Qt's gives each character an empty run, from which Orca rebuilds the line short of
// its last character ("1E3" for "1E30") or without it ("4" dropped from the focus line).
class BoxAccessible final : public QAccessibleInterface,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
  public:
    explicit BoxAccessible(QAccessibleInterface* stock)
        : stock_(stock), text_(stock->textInterface()), edit_(stock->editableTextInterface()) {}

    bool isValid() const override { return stock_->isValid(); }
    QObject* object() const override { return stock_->object(); }
    QWindow* window() const override { return stock_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return stock_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return stock_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return stock_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return stock_->parent(); }
    QAccessibleInterface* child(int index) const override { return stock_->child(index); }
    int childCount() const override { return stock_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return stock_->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return stock_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { stock_->setText(t, text); }
    QRect rect() const override { return stock_->rect(); }
    QAccessible::Role role() const override { return stock_->role(); }
    QAccessible::State state() const override { return stock_->state(); }
    QColor foregroundColor() const override { return stock_->foregroundColor(); }
    QColor backgroundColor() const override { return stock_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return stock_->interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override {
        text_->selection(index, start, end);
    }
    int selectionCount() const override { return text_->selectionCount(); }
    void addSelection(int start, int end) override { text_->addSelection(start, end); }
    void removeSelection(int index) override { text_->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        text_->setSelection(index, start, end);
    }
    int cursorPosition() const override { return text_->cursorPosition(); }
    void setCursorPosition(int position) override { text_->setCursorPosition(position); }
    QString text(int start, int end) const override { return text_->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return text_->textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return text_->textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return text_->textAtOffset(offset, type, start, end);
    }
    int characterCount() const override { return text_->characterCount(); }
    // Qt's puts each character at the box's top edge; the line edit draws its line centred, level
    // with the prompt, which a review of the screen must read first.
    QRect characterRect(int offset) const override {
        QRect rect = text_->characterRect(offset);
        if (rect.isEmpty()) return rect;
        const auto* box = static_cast<const QWidget*>(stock_->object());
        rect.moveTop(box->mapToGlobal(QPoint(0, 0)).y() + (box->height() - rect.height() + 1) / 2);
        return rect;
    }
    int offsetAtPoint(const QPoint& point) const override { return text_->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { text_->scrollToSubstring(start, end); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = text_->characterCount();
        return {};
    }

    void deleteText(int start, int end) override { edit_->deleteText(start, end); }
    void insertText(int offset, const QString& text) override { edit_->insertText(offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        edit_->replaceText(start, end, text);
    }

  private:
    QAccessibleInterface* stock_;  // Qt's, owned by its cache like this one
    QAccessibleTextInterface* text_;
    QAccessibleEditableTextInterface* edit_;
};

QObject* wrapping = nullptr;

QAccessibleInterface* BoxAccessibleFor(QObject* box) {
    if (box == wrapping) return nullptr;  // asked for Qt's own, which the wrapper leans on
    wrapping = box;
    QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(box);
    wrapping = nullptr;
    if (stock == nullptr || stock->textInterface() == nullptr ||
        stock->editableTextInterface() == nullptr) {
        return nullptr;
    }
    return new BoxAccessible(stock);
}

}  // namespace

QAccessibleInterface* TavrelAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QLineEdit")) return BoxAccessibleFor(object);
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
