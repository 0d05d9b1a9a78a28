// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The one window in Qt: creates the controls of the shared layout, measures text for the shared
// rules and applies their answers, paints the outline, and shows the commands' messages.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "area/commands.h"
#include "window/layout.h"
#include "window/qt/widgets.h"
#include "window/rules.h"

class Announcer;
class QLineEdit;

class Form1 final : public WindowFrame, private tavrel::WindowOperations {
    Q_OBJECT

  public:
    explicit Form1(QWidget* parent = nullptr);

    // The box outline of the diagram, in logical pixels at the window's scale.
    QRect Shape1Geometry() const;
    // How much larger than the table the window is, for the desktop's text (1: the table).
    double TextScale() const { return scale_.factor; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The commands' five operations on this window.
    std::string ReadText(tavrel::TextBox box) override;
    void SetText(tavrel::TextBox box, std::string_view text) override;
    void SetCaption(tavrel::Label label, std::string_view text) override;
    void MoveFocus(tavrel::Control control) override;
    void EndProgram() override;

    // Places every control for the desktop's font and the screen, as the rules say.
    void LayOut();
    void KeepOnScreen();
    tavrel::rules::PixelSize Need(std::size_t control, double points) const;
    QFont ControlFont() const;
    // Ctrl+C or the menu's Copy; false where the focused box copies its own selection instead.
    bool CopyArea(bool boxHasSelection);
    void FitAreaFont(const QString& text);
    void OnClick(tavrel::Control button);
    std::optional<tavrel::Control> ControlOf(const QObject* widget) const;
    QWidget* Widget(tavrel::Control control) const;
    QLineEdit* Box(tavrel::TextBox box) const;
    double LayoutDpi() const { return 96 * scale_.factor; }  // Qt's logical pixels at the scale

    // Every control of the table, in its order.
    std::array<QWidget*, tavrel::layout::kControls.size()> widgets_{};
    tavrel::rules::WindowScale scale_{1.0, 0.0, {0, 0}};
    double uiPoints_ = 0;
    QFont promptFont_;
    Announcer* announcer_ = nullptr;
    std::optional<tavrel::rules::PixelSize> laidOut_;  // the client size the last layout designed
    QSize frame_;  // the title bar's and borders' share of the window at the last layout
    bool layingOut_ = false;
    bool screenFollowed_ = false;
};
