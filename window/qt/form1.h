// The one window in Qt: builds its controls from the shared layout, sets their look and binds the
// three clicks to the commands.
#pragma once

#include <QWidget>
#include <array>

#include "commands.h"

class QLabel;
class QLineEdit;

class Form1 final : public QWidget, private tavrel::WindowOperations {
    Q_OBJECT

  public:
    explicit Form1(QWidget* parent = nullptr);

    // The box outline of the diagram, painted on the window background, in logical pixels.
    static QRect Shape1Geometry();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The commands' five operations on this window.
    std::string ReadText(tavrel::Control textBox) override;
    void SetText(tavrel::Control textBox, std::string_view text) override;
    void SetCaption(tavrel::Control label, std::string_view text) override;
    void MoveFocus(tavrel::Control control) override;
    void EndProgram() override;

    void OnCalculate();
    QWidget* Widget(tavrel::Control control) const;
    QLineEdit* TextBox(tavrel::Control control) const;

    // The controls the commands address, by their tavrel::Control value.
    std::array<QWidget*, 6> controls_{};
};
