#include "form1.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "accessible.h"
#include "user_locale.h"

namespace {

// Places and sizes are laid down in twips; at 96 dpi there are 15 to a logical pixel, and Qt's
// high-DPI scaling carries logical pixels to other densities.
constexpr int Px(int twips) {
    return twips / 15;
}
constexpr QRect Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

constexpr QColor kRed(255, 0, 0);
constexpr QColor kBlack(0, 0, 0);

// "OkayD" is rarely installed on Linux. Of the fonts Debian has, Liberation Sans Narrow comes
// closest to its caption widths (measured with tools/measure-captions), and leaves every prompt
// clear of the box beside it; the project's set-up installs it.
const QStringList kCaptionFamilies = {QStringLiteral("OkayD"),
                                      QStringLiteral("Liberation Sans Narrow")};

// A red prompt on opaque black, sized to its caption, with only its top left corner fixed.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font;
    font.setFamilies(kCaptionFamilies);
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kBlack);
    palette.setColor(QPalette::WindowText, kRed);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(Px(left), Px(top));
    label->adjustSize();
    return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, QRect geometry) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    // Qt cuts pasted text at 32767 characters by default; a cut text would be a wrong length.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// How far lblArea's text stands in from the frame. Fixed, where QLabel's default (half an "x")
// would move with the font being fitted.
constexpr int kAreaIndent = 2;

// lblArea shows the area in the desktop's font, made smaller in half points only as far as it
// takes for that text to fit whole where QLabel draws it: from the indent on, and a pixel clear
// of the frame all round. A clipped area would show a wrong number.
QFont AreaFont(const QLabel* label, QFont font, const QString& text) {
    const QRectF inside = label->contentsRect();
    const QRectF room = inside.adjusted(1, 1, -1, -1);
    // A theme may give its font in pixels; the steps are in points.
    if (font.pointSizeF() <= 0) font.setPointSizeF(QFontInfo(font).pointSizeF());
    for (; font.pointSizeF() > 1; font.setPointSizeF(font.pointSizeF() - 0.5)) {
        const QFontMetricsF metrics(font, label);
        // QLabel starts a top-left aligned text at the indent, both across and down.
        const QPointF baseline =
            inside.topLeft() + QPointF(label->indent(), label->indent() + metrics.ascent());
        QRectF ink = metrics.boundingRect(text).translated(baseline);
        ink.setRight(std::max(ink.right(), baseline.x() + metrics.horizontalAdvance(text)));
        if (room.contains(ink)) break;
    }
    return font;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Area of a Tavrel"));
    resize(Px(10605), Px(9030));
    // paintEvent covers every pixel in black, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Created in tab order, so that the focus chain is right from the start.
    Label1 = MakeCaption(this, "Label1", QStringLiteral("Enter the Length"), 0, 240);
    Label2 = MakeCaption(this, "Label2", QStringLiteral("Enter the Width"), 0, 840);
    Label3 = MakeCaption(this, "Label3", QStringLiteral("Area"), 360, 1440);

    lblArea = new QLabel(this);
    lblArea->setObjectName(QStringLiteral("lblArea"));
    lblArea->setGeometry(Twips(1680, 1320, 1215, 495));
    lblArea->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblArea->setLineWidth(1);
    // Roles, not colours, so that the label follows the desktop's button face when it changes.
    lblArea->setBackgroundRole(QPalette::Button);
    lblArea->setForegroundRole(QPalette::ButtonText);
    lblArea->setAutoFillBackground(true);
    lblArea->setTextFormat(Qt::PlainText);
    lblArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblArea->setMargin(0);
    lblArea->setIndent(kAreaIndent);

    txtLength = MakeTextBox(this, "txtLength", Twips(1680, 120, 1215, 495));
    txtWidth = MakeTextBox(this, "txtWidth", Twips(1680, 720, 1215, 495));
    cmdCalculate =
        MakeButton(this, "cmdCalculate", QStringLiteral("Calculate"), Twips(240, 2160, 1215, 495));
    cmdClear = MakeButton(this, "cmdClear", QStringLiteral("Clear"), Twips(1680, 2160, 1215, 495));
    cmdExit = MakeButton(this, "cmdExit", QStringLiteral("Exit"), Twips(3120, 2160, 1215, 495));

    Label4 = MakeCaption(this, "Label4", QStringLiteral("Length"), 4800, 6120);
    Label5 = MakeCaption(this, "Label5", QStringLiteral("Width"), 3000, 5040);

    // Screen readers name each box by its prompt; without '&' in the caption no access key arises.
    Label1->setBuddy(txtLength);
    Label2->setBuddy(txtWidth);
    Label3->setBuddy(lblArea);
    // Qt keeps factories in one list for the process: install ours once, whatever the windows.
    static const bool factoryInstalled =
        (QAccessible::installFactory(TavrelAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);

    setTabOrder(txtLength, txtWidth);
    setTabOrder(txtWidth, cmdCalculate);
    setTabOrder(cmdCalculate, cmdClear);
    setTabOrder(cmdClear, cmdExit);

    for (QPushButton* button : {cmdCalculate, cmdClear, cmdExit}) button->installEventFilter(this);
    connect(cmdCalculate, &QPushButton::clicked, this, &Form1::OnCalculate);
    connect(cmdClear, &QPushButton::clicked, this, [this] { tavrel::Clear(*this); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { tavrel::Exit(*this); });

    txtLength->setFocus();
}

QRect Form1::Shape1Geometry() {
    return Twips(3840, 4320, 2895, 1695);
}

void Form1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kBlack);
    // Drawn in device pixels, so that at a fractional scale all four sides come out equally
    // thick: each outer edge rounded once, the line 2 pixels scaled and rounded, at least 2.
    const qreal scale = devicePixelRatioF();
    const QRect box = Shape1Geometry();
    const int left = qRound(box.left() * scale), top = qRound(box.top() * scale);
    const int right = qRound((box.right() + 1) * scale),
              bottom = qRound((box.bottom() + 1) * scale);
    const int line = std::max(2, qRound(2 * scale));
    painter.scale(1 / scale, 1 / scale);
    painter.fillRect(QRect(left, top, right - left, line), kRed);
    painter.fillRect(QRect(left, bottom - line, right - left, line), kRed);
    painter.fillRect(QRect(left, top, line, bottom - top), kRed);
    painter.fillRect(QRect(right - line, top, line, bottom - top), kRed);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Outside a dialog a QPushButton takes only Space; Enter must press the focused button too,
    // without any button becoming the window's default.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat()) static_cast<QPushButton*>(watched)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::OnCalculate() {
    QString problem;
    switch (tavrel::Calculate(*this, UserDecimalSeparator().toStdString())) {
        case tavrel::CalculateResult::Shown:
            return;
        case tavrel::CalculateResult::LengthTooLarge:
            problem = tr("The length is too large.");
            break;
        case tavrel::CalculateResult::WidthTooLarge:
            problem = tr("The width is too large.");
            break;
        case tavrel::CalculateResult::AreaTooLarge:
            problem = tr("The area is too large.");
            break;
    }
    QMessageBox::warning(this, QStringLiteral("Tavrel"), problem);
}

QWidget* Form1::Widget(tavrel::Control control) const {
    switch (control) {
        case tavrel::Control::txtLength:
            return txtLength;
        case tavrel::Control::txtWidth:
            return txtWidth;
        case tavrel::Control::lblArea:
            return lblArea;
        case tavrel::Control::cmdCalculate:
            return cmdCalculate;
        case tavrel::Control::cmdClear:
            return cmdClear;
        case tavrel::Control::cmdExit:
            return cmdExit;
    }
    Q_UNREACHABLE();
}

QLineEdit* Form1::TextBox(tavrel::Control control) const {
    Q_ASSERT(control == tavrel::Control::txtLength || control == tavrel::Control::txtWidth);
    return static_cast<QLineEdit*>(Widget(control));
}

std::string Form1::ReadText(tavrel::Control textBox) {
    return TextBox(textBox)->text().toStdString();
}

void Form1::SetText(tavrel::Control textBox, std::string_view text) {
    TextBox(textBox)->setText(FromUtf8(text));
}

void Form1::SetCaption(tavrel::Control label, std::string_view text) {
    Q_ASSERT(label == tavrel::Control::lblArea);
    const QString caption = FromUtf8(text);
    lblArea->setFont(AreaFont(lblArea, font(), caption));
    lblArea->setText(caption);
}

void Form1::MoveFocus(tavrel::Control control) {
    // As if the user had tabbed there: a button then shows its focus cue.
    Widget(control)->setFocus(Qt::TabFocusReason);
}

void Form1::EndProgram() {
    close();
    QCoreApplication::exit(0);
}
