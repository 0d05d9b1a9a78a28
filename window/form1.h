// The one window: its controls, their look, and the binding of the three clicks to the commands.
#pragma once

#include <QWidget>

#include "commands.h"

class QLabel;
class QLineEdit;
class QPushButton;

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

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* lblArea;
    QLineEdit* txtLength;
    QLineEdit* txtWidth;
    QPushButton* cmdCalculate;
    QPushButton* cmdClear;
    QPushButton* cmdExit;
    QLabel* Label4;
    QLabel* Label5;
};
