// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/widgets.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

#include "window/rules.h"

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
