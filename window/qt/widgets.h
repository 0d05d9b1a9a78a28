// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The window's own widgets and what they tell screen readers themselves: a number box whose
// characters a reader can place, the result, the announcer, and the program's own changes kept
// from passing for the user's. On public Qt interfaces alone; the accessibility layer
// (accessible.h) reads these widgets, and Form1 builds from them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

class QObject;
class QString;

// The window's frame: the top-level widget that screen readers read as the window (its title
// as the window's name). Form1 is one.
class WindowFrame : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;
};

// A number box: a line edit whose characters a screen reader can place on the screen.
class NumberBox final : public QLineEdit {
    Q_OBJECT

  public:
    using QLineEdit::QLineEdit;
    // Where the box draws the character at `offset`, in the box's coordinates (empty if none).
    QRect CharacterRect(int offset) const;
};

// The result, read by screen readers with its prompt ("Area 12").
class ResultLabel final : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;
};

// Keeps the selection that `box`, a line edit, makes and drops as the focus comes and goes from
// reaching a screen reader as the user's.
void QuietenFocusSelection(QWidget* box);

// Shows `text` in the result, and tells screen readers of the change of its name and text.
void SetResultText(QLabel* result, const QString& text);

// What a screen reader says without the focus going there (Qt 6.4 has no announcement of its
// own): a notification in the window, never drawn, shown anew for each text. Orca speaks a
// notification as it comes to show, where it drops the name changes of labels. Hidden again a
// while later: a review of the window must not find an old announcement in it.
class Announcer final : public QWidget {
    Q_OBJECT

  public:
    explicit Announcer(QWidget* parent);
    void Announce(const QString& text);

  private:
    QTimer* lingers_;
};

// Runs `change`, the program's own change of `box` while it has no focus, without the caret
// event Qt raises for it: a screen reader takes a caret move as the user's, in the focused box,
// and when the focus then comes to the box (as Clear moves it there) says nothing. Calls may
// nest (a change that changes another box): each box named stays quiet until its own call ends.
void WithoutCaretEvent(QObject* box, const std::function<void()>& change);
