// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The window driven as a user drives it: keys, clicks, focus, the overflow messages, copying,
// the result's menu, and how the program ends.
#include "tests/window/qt/form1_fixture.h"

using namespace form1_testing;

// Sends synthesized keys, clicks and menu requests to a live window and judges the outcome by the
// area label, the focus, the clipboard and the loop's exit status. The fixture builds, shows and
// activates a new window before each slot and each data row, so no test depends on another's
// state. A slot ending in _data supplies the rows that its namesake fetches. Where a message box,
// a menu or the event loop holds up the calling line, the timer that will act on it has to be
// started first. Tests wanting a German result set LC_ALL themselves, and the next init clears it.
class Form1BehaviourTest : public Form1Fixture {
    Q_OBJECT

  private slots:
    // The keys go to whatever widget holds the focus, not to the box by name, so the 42 arriving
    // in the length box proves that typing works at once, without a click.
    void startsEmptyWithTheFocusInTheLengthBox() {
        QCOMPARE(QApplication::focusWidget(), Box("txtLength"));
        QTest::keyClicks(QApplication::focusWidget(), "42");
        QCOMPARE(Box("txtLength")->text(), QStringLiteral("42"));
        QCOMPARE(Box("txtWidth")->text(), QString());
        QCOMPARE(Area(), QString());
    }

    // Relies on the new window starting with the focus in the length box, which is order[0].
    void tabVisitsTheFiveControlsInOrder() {
        const QList<QWidget*> order = {Box("txtLength"), Box("txtWidth"), Control("cmdCalculate"),
                                       Control("cmdClear"), Control("cmdExit")};
        // After i Tabs the focus should be i places along: 1 gives the width box, and the fifth
        // Tab wraps, 5 % 5 = 0, back to the length box.
        for (int i = 1; i <= 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i % 5]);
        }
        // The forward round ended on order[0], so the first step back has to wrap to Exit,
        // order[4], and the fifth returns to the length box.
        for (int i = 4; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void keyboardRhythmOfCalculateAndClear_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    // The whole round is done without naming a target for the keys: 3, Tab, 4, Tab, then the row's
    // key twice. The first press shows 12 and moves the focus to Clear, so the same key clears and
    // leads back to the length box, ready for the next pair.
    void keyboardRhythmOfCalculateAndClear() {
        QFETCH(int, key);
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Control("cmdCalculate"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(Area(), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), Control("cmdClear"));  // next key clears
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(Box("txtLength")->text(), QString());
        QCOMPARE(Box("txtWidth")->text(), QString());
        QCOMPARE(Area(), QString());
        QCOMPARE(QApplication::focusWidget(), Box("txtLength"));
    }

    void holdingEnterOnCalculatePressesItOnce() {
        Box("txtLength")->setText(QStringLiteral("2"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        Control("cmdCalculate")->setFocus();
        // A press without its release, as for a key held down. Calculate moves the focus while the
        // key is still down, so whatever the key sends next lands on Clear.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Area(), QStringLiteral("6"));
        QCOMPARE(QApplication::focusWidget(), Control("cmdClear"));
        // The held key's repeats now reach Clear, and must not press it.
        for (int i = 0; i < 3; ++i) {
            // The final true marks the event as an auto-repeat, the one thing that tells it from a
            // fresh press of Return.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                             true);
            QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        }
        // Clear gets the release of a key whose first press went to Calculate; that must not count
        // as a click either.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Area(), QStringLiteral("6"));
        // Return with a modifier is not a press of the button; were it one, the 6 would be gone.
        for (auto modifier : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifier);
            QCOMPARE(Area(), QStringLiteral("6"));
        }
        // A fresh plain Return does clear, which shows that the checks before it did not pass
        // merely because Clear ignores Return.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Area(), QString());
    }

    // Both boxes hold valid numbers, so if Enter in a box set off Calculate as a default button,
    // the area would show 12 instead of staying empty.
    void enterAndEscapePressNothing() {
        Box("txtLength")->setText(QStringLiteral("3"));
        Box("txtWidth")->setText(QStringLiteral("4"));
        for (const char* box : {"txtLength", "txtWidth"}) {
            Box(box)->setFocus();
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(Box(box), key);
                QCOMPARE(Area(), QString());
                QCOMPARE(QApplication::focusWidget(), Box(box));
            }
        }
        // Escape on a focused button neither presses it, which would empty the boxes, nor closes
        // the window.
        Press("cmdClear", Qt::Key_Escape);
        QCOMPARE(Box("txtLength")->text(), QStringLiteral("3"));
        QVERIFY(form->isVisible());
    }

    void mouseClicksOnButtonsRunTheirCommands() {
        Box("txtLength")->setText(QStringLiteral("2.5"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        QTest::mouseClick(Control("cmdCalculate"), Qt::LeftButton);
        QCOMPARE(Area(), QStringLiteral("7.5"));
        QCOMPARE(QApplication::focusWidget(), Control("cmdClear"));
        Box("txtLength")->setText(QStringLiteral("9"));  // editing leaves the area as it was
        QCOMPARE(Area(), QStringLiteral("7.5"));
        QTest::mouseClick(Control("cmdClear"), Qt::LeftButton);
        QCOMPARE(Area(), QString());
        QCOMPARE(QApplication::focusWidget(), Box("txtLength"));
    }

    void clicksOnPassivePartsChangeNothing() {
        // The focus is put in the width box, not left where it starts, so that a click sending it
        // back to the first box would be noticed.
        Box("txtWidth")->setFocus();
        Box("txtLength")->setText(QStringLiteral("3"));
        const QPoint points[] = {
            Control("Label1")->geometry().center(), Control("lblArea")->geometry().center(),
            Control("Label4")->geometry().center(), form->Shape1Geometry().center(),
            form->Shape1Geometry().topLeft(),       QPoint(650, 550)};
        for (const QPoint& p : points) {
            // The points are in the window's coordinates. Where no child lies childAt gives null
            // and the window itself is clicked; otherwise mapFrom turns the point into the child's
            // own coordinates.
            QWidget* target = form->childAt(p) ? form->childAt(p) : form.get();
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(form.get(), p));
            QCOMPARE(QApplication::focusWidget(), Box("txtWidth"));
            QCOMPARE(Area(), QString());
        }
    }

    // The rows overflow at different stages: 1E400 is beyond even a double, 3.5E+38 fits a double
    // but not a single, whose largest value is about 3.4028E+38, and 1E+20 times 1E+20 has two
    // good factors but a product of 1E+40. Between them the answers also show that Enter, Escape
    // and Space each dismiss the message.
    void overflowIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("answer");
        QTest::newRow("length, Enter") << "1E400"
                                       << "4"
                                       << "The length is too large." << int(Qt::Key_Return);
        QTest::newRow("length beyond a single, Escape")
            << "3.5E+38"
            << "4"
            << "The length is too large." << int(Qt::Key_Escape);
        QTest::newRow("width, Space") << "3"
                                      << "1E400"
                                      << "The width is too large." << int(Qt::Key_Space);
        QTest::newRow("area, Escape") << "1E+20"
                                      << "1E+20"
                                      << "The area is too large." << int(Qt::Key_Escape);
    }

    void overflowIsReportedAndChangesNothing() {
        QFETCH(QString, length);
        QFETCH(QString, width);
        QFETCH(QString, message);
        QFETCH(int, answer);
        // A good result comes first, so that an area left alone, still 12, can be told from one
        // that was cleared.
        Box("txtLength")->setText(QStringLiteral("3"));
        Box("txtWidth")->setText(QStringLiteral("4"));
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("12"));

        Box("txtLength")->setText(length);
        Box("txtWidth")->setText(width);
        MessageBoxAnswer seen;
        // Has to come before the press: `seen` is read straight after Press returns, so the answer
        // must arrive while the message is still up.
        AnswerNextMessageBox(&seen, Qt::Key(answer));
        Press("cmdCalculate");
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Tavrel"));
        QCOMPARE(seen.text, message);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(Area(), QStringLiteral("12"));
        // The window's own focus; it returns to the screen when the window is active again.
        QCOMPARE(form->focusWidget(), Control("cmdCalculate"));
        QCOMPARE(Box("txtLength")->text(), length);
    }

    // The text goes in by the clipboard and Ctrl+V, as a user's would. The size check catches any
    // cut, 39,999 + 1 = 40,000, and the area, 5 times 2, shows that the blanks before the digit
    // are skipped.
    void longPastedTextIsReadWhole() {
        // 39,999 blanks and a 5: a box cut at Qt's default 32767 would read 0.
        QApplication::clipboard()->setText(QString(39999, QLatin1Char(' ')) + QLatin1Char('5'));
        Box("txtLength")->setFocus();
        QTest::keyClick(Box("txtLength"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Box("txtLength")->text().size(), 40000);
        Box("txtWidth")->setText(QStringLiteral("2"));
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("10"));
    }

    void ctrlCCopiesTheAreaWhereverTheFocusIs() {
        // Set after init has already built the window, so the 7,5 below also shows that the locale
        // is looked up later than that. The boxes still take 2.5 with a point.
        qputenv("LC_ALL", "de_DE.UTF-8");
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("before"));  // nothing to copy yet

        Box("txtLength")->setText(QStringLiteral("2.5"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        Press("cmdCalculate");
        QCOMPARE(Area(), QStringLiteral("7,5"));
        const struct {
            const char* focus;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } rows[] = {
            {"cmdClear", Qt::Key_C, Qt::ControlModifier},  // where Calculate leaves the focus
            {"cmdCalculate", Qt::Key_C, Qt::ControlModifier},
            {"cmdExit", Qt::Key_C, Qt::ControlModifier},
            {"txtLength", Qt::Key_C, Qt::ControlModifier},  // a box with nothing selected
            {"txtWidth", Qt::Key_Insert, Qt::ControlModifier},
        };
        for (const auto& row : rows) {
            // Reset for each row; otherwise the 7,5 copied by the row before would let a row that
            // copies nothing pass.
            clipboard->setText(QStringLiteral("x"));
            Control(row.focus)->setFocus(Qt::MouseFocusReason);  // Tab would select a box's text
            QTest::keyClick(Control(row.focus), row.key, row.modifiers);
            QCOMPARE(clipboard->text(), QStringLiteral("7,5"));
            QCOMPARE(QApplication::focusWidget(), Control(row.focus));  // the focus stays
        }
        QCOMPARE(Area(), QStringLiteral("7,5"));  // and nothing was pressed

        // A selection in the focused box is the box's to copy.
        Box("txtLength")->setFocus(Qt::TabFocusReason);
        Box("txtLength")->selectAll();
        QTest::keyClick(Box("txtLength"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("2.5"));
    }

    void theResultsMenuCopiesTheArea() {
        qputenv("LC_ALL", "de_DE.UTF-8");
        QClipboard* clipboard = QApplication::clipboard();
        QWidget* area = Control("lblArea");
        // Opens the menu as `reason` would, and chooses its one item if enabled; returns the
        // items' captions and whether each was enabled.
        const auto openMenu = [](QContextMenuEvent::Reason reason, QWidget* at) {
            // Shared with the timer that looks for the menu, which may outlive this call when
            // no menu opens; `done` then stops it.
            struct State {
                QStringList items;
                bool done = false;
                QDeadlineTimer deadline{30000};
                std::function<void()> look;
            };
            const auto state = std::make_shared<State>();
            // The function is stored in the State it looks at, so it holds a weak pointer: a
            // shared one would make the State own itself and never be freed.
            state->look = [weak = std::weak_ptr<State>(state)] {
                const auto s = weak.lock();
                if (!s || s->done) return;
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                // No menu yet, or one not yet active: look again in 10 ms until the deadline.
                // IsActive accepts the null that the cast gives when no popup is open.
                if (!IsActive(menu)) {
                    if (!s->deadline.hasExpired()) QTimer::singleShot(10, s->look);
                    return;
                }
                for (QAction* action : menu->actions()) {
                    // The + binds before the <<, so each item is added as one string, a disabled
                    // one as "Copy (off)".
                    s->items << action->text() + (action->isEnabled() ? "" : " (off)");
                    if (action->isEnabled()) action->trigger();
                }
                // Triggering an action from code leaves the menu open, and a disabled item
                // triggers nothing, so the menu is closed here in both cases; until then the
                // sendEvent below does not return.
                menu->close();
            };
            // Started before the event is sent, because sendEvent blocks while a menu is open and
            // the timer then runs inside the menu's own loop.
            QTimer::singleShot(10, state->look);
            const QPoint pos = at->rect().center();
            QContextMenuEvent event(reason, pos, at->mapToGlobal(pos));
            QApplication::sendEvent(at, &event);  // returns once the menu is closed
            state->done = true;
            return state->items;
        };
        clipboard->setText(QStringLiteral("before"));
        // With no area yet the menu still opens, but its item is off and the clipboard keeps its
        // text.
        QCOMPARE(openMenu(QContextMenuEvent::Mouse, area), QStringList{"Copy (off)"});
        QCOMPARE(clipboard->text(), QStringLiteral("before"));

        Box("txtLength")->setText(QStringLiteral("2.5"));
        Box("txtWidth")->setText(QStringLiteral("3"));
        Press("cmdCalculate");
        QCOMPARE(openMenu(QContextMenuEvent::Mouse, area), QStringList{"Copy"});
        QCOMPARE(clipboard->text(), QStringLiteral("7,5"));
        // The menu key where the focus is on a button, which has no menu of its own.
        clipboard->setText(QStringLiteral("x"));
        // The focus widget comes back once the window is active again after the menu closes, which
        // may take a moment, hence the waiting comparison here and after the next menu.
        QTRY_COMPARE(QApplication::focusWidget(), Control("cmdClear"));
        QCOMPARE(openMenu(QContextMenuEvent::Keyboard, Control("cmdClear")), QStringList{"Copy"});
        QCOMPARE(clipboard->text(), QStringLiteral("7,5"));
        QTRY_COMPARE(QApplication::focusWidget(), Control("cmdClear"));
        // A right click elsewhere on the window opens nothing.
        QCOMPARE(openMenu(QContextMenuEvent::Mouse, Control("Label5")), QStringList{});
    }

    void closingThroughTheFrameEndsTheProgram() {
        // The frame's close button sends a close event: nothing refuses it, and as the last
        // window goes the event loop ends with status 0.
        Box("txtLength")->setText(QStringLiteral("3"));
        // A zero timer fires once the loop is running; closing the window before exec would leave
        // the loop with no last window to end it. Status 0 also rules out the helper's 5 s guard,
        // which ends the loop with 1.
        QTimer::singleShot(0, form.get(), [this] { form->close(); });
        QCOMPARE(RunEventLoopUntilTheProgramEnds(), 0);
        QVERIFY(!form->isVisible());
    }

    void exitEndsTheProgramWithStatusZero() {
        Box("txtLength")
            ->setText(QStringLiteral("3"));  // nothing is asked, whatever the boxes hold
        // Pressed from inside the running loop, since a request to quit made before exec has no
        // effect.
        QTimer::singleShot(0, form.get(), [this] { Press("cmdExit"); });
        QCOMPARE(RunEventLoopUntilTheProgramEnds(), 0);
        QVERIFY(!form->isVisible());
    }
};

// Supplies main with a QApplication and runs the private slots; the .moc include below is needed
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(Form1BehaviourTest)
#include "form1_behaviour_test.moc"
