#pragma once

#include <QWidget>
#include <functional>

class QObject;
class QString;
class QAccessibleInterface;
class QLabel;

// What a screen reader gets beyond Qt's defaults, for QAccessible::installFactory:
// - Form1 is a frame (a plain QWidget would be a "filler"), so its title is read as the window's;
// - lblArea is read as its prompt and its value together ("Area 12"), the value alone being its
//   text and accessible value; it is not labelled by the prompt, which would be read twice;
// - an Announcer is a notification;
// - a QLineEdit is Qt's own, but with its whole text as one run of text attributes, so that Orca
//   reads its number whole.
QAccessibleInterface* TavrelAccessibleFactory(const QString& className, QObject* object);

// Keeps the selection that `box`, a line edit, makes and drops as the focus comes and goes from
// reaching a screen reader as the user's.
void QuietenFocusSelection(QWidget* box);

// Shows `text` in the result, and tells screen readers of the change of its name and text.
void SetResultText(QLabel* result, const QString& text);

// What a screen reader says without the focus going there (Qt 6.4 has no announcement of its
// own): a notification in the window, never drawn, shown anew for each text. Orca speaks a
// notification as it comes to show, where it drops the name changes of labels.
class Announcer final : public QWidget {
    Q_OBJECT

  public:
    explicit Announcer(QWidget* parent);
    void Announce(const QString& text);
};

// Runs `change`, the program's own change of `box` while it has no focus, without the caret
// event Qt raises for it: a screen reader takes a caret move as the user's, in the focused box,
// and when the focus then comes to the box (as Clear moves it there) says nothing.
void WithoutCaretEvent(QObject* box, const std::function<void()>& change);
