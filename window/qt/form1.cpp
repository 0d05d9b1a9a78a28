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
#include "form1_layout.h"
#include "user_locale.h"

namespace {

namespace layout = tavrel::layout;

// Places and sizes are laid down in twips; Qt's logical pixels are those of 96 dpi, and its
// high-DPI scaling carries them to other densities.
constexpr int Px(int twips) {
    return layout::Pixels(twips, 96);
}
constexpr QRect Geometry(layout::Twips t) {
    return {Px(t.left), Px(t.top), Px(t.width), Px(t.height)};
}
constexpr QColor Color(layout::Rgb c) {
    return {c.red, c.green, c.blue};
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "OkayD" is rarely installed on Linux. Of the fonts Debian has, Liberation Sans Narrow comes
// closest to its caption widths (measured with tools/measure-captions), and leaves every prompt
// clear of the box beside it; the project's set-up installs it.
QFont PromptFont() {
    QFont font;
    font.setFamilies({FromUtf8(layout::kPromptFace), QStringLiteral("Liberation Sans Narrow")});
    font.setPointSize(layout::kPromptPoints);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// A red prompt on opaque black, sized to its caption, with only its top left corner fixed.
void StylePrompt(QLabel* label, QPoint topLeft) {
    label->setFont(PromptFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Color(layout::kBackground));
    palette.setColor(QPalette::WindowText, Color(layout::kPromptText));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->move(topLeft);
    label->adjustSize();
}

// The result: a thin sunken panel in the desktop's button colours.
void StyleResult(QLabel* label) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    // Roles, not colours, so that the label follows the desktop's button face when it changes.
    label->setBackgroundRole(QPalette::Button);
    label->setForegroundRole(QPalette::ButtonText);
    label->setAutoFillBackground(true);
    label->setMargin(0);
    label->setIndent(layout::kResultIndent);
}

QWidget* MakeControl(QWidget* parent, const layout::ControlSpec& spec) {
    const QString text = FromUtf8(spec.text);
    QWidget* widget = nullptr;
    switch (spec.kind) {
        case layout::Kind::Label: {
            auto* label = new QLabel(text, parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case layout::Kind::TextBox: {
            auto* box = new QLineEdit(text, parent);
            // Qt cuts pasted text at 32767 characters by default; a cut text would be a wrong
            // length.
            box->setMaxLength(std::numeric_limits<int>::max());
            widget = box;
            break;
        }
        case layout::Kind::PushButton: {
            auto* button = new QPushButton(text, parent);
            button->setAutoDefault(false);
            button->setDefault(false);
            widget = button;
            break;
        }
    }
    widget->setObjectName(FromUtf8(spec.name));
    widget->setGeometry(Geometry(spec.place));
    if (spec.look == layout::Look::Prompt) {
        StylePrompt(static_cast<QLabel*>(widget), Geometry(spec.place).topLeft());
    } else if (spec.look == layout::Look::Result) {
        StyleResult(static_cast<QLabel*>(widget));
    }
    return widget;
}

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
    setWindowTitle(FromUtf8(layout::kTitle));
    resize(Px(layout::kClientWidth), Px(layout::kClientHeight));
    // paintEvent covers every pixel in black, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Created in tab order, so that the focus chain is right from the start.
    for (const layout::ControlSpec& spec : layout::kControls) {
        QWidget* widget = MakeControl(this, spec);
        if (spec.control) controls_[static_cast<std::size_t>(*spec.control)] = widget;
    }
    // Screen readers name each box by its prompt; without '&' in a caption no access key arises.
    for (const layout::ControlSpec& spec : layout::kControls) {
        if (spec.names.empty()) continue;
        findChild<QLabel*>(FromUtf8(spec.name))
            ->setBuddy(findChild<QWidget*>(FromUtf8(spec.names)));
    }
    // Qt keeps factories in one list for the process: install ours once, whatever the windows.
    static const bool factoryInstalled =
        (QAccessible::installFactory(TavrelAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);

    for (auto control :
         {tavrel::Control::cmdCalculate, tavrel::Control::cmdClear, tavrel::Control::cmdExit}) {
        Widget(control)->installEventFilter(this);
    }
    const auto clicked = [this](tavrel::Control button, auto command) {
        connect(static_cast<QPushButton*>(Widget(button)), &QPushButton::clicked, this, command);
    };
    clicked(tavrel::Control::cmdCalculate, [this] { OnCalculate(); });
    clicked(tavrel::Control::cmdClear, [this] { tavrel::Clear(*this); });
    clicked(tavrel::Control::cmdExit, [this] { tavrel::Exit(*this); });

    Widget(tavrel::Control::txtLength)->setFocus();
}

QRect Form1::Shape1Geometry() {
    return Geometry(layout::kShape1.place);
}

void Form1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Color(layout::kBackground));
    // Drawn in device pixels, so that at a fractional scale all four sides come out equally
    // thick: each outer edge rounded once, the line scaled and rounded, never thinner.
    const qreal scale = devicePixelRatioF();
    const QRect box = Shape1Geometry();
    const int left = qRound(box.left() * scale), top = qRound(box.top() * scale);
    const int right = qRound((box.right() + 1) * scale);
    const int bottom = qRound((box.bottom() + 1) * scale);
    const int line =
        std::max(layout::kShape1.linePixels, qRound(layout::kShape1.linePixels * scale));
    const QColor red = Color(layout::kShape1.color);
    painter.scale(1 / scale, 1 / scale);
    painter.fillRect(QRect(left, top, right - left, line), red);
    painter.fillRect(QRect(left, bottom - line, right - left, line), red);
    painter.fillRect(QRect(left, top, line, bottom - top), red);
    painter.fillRect(QRect(right - line, top, line, bottom - top), red);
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
    const tavrel::CalculateResult result =
        tavrel::Calculate(*this, UserDecimalSeparator().toStdString());
    if (result == tavrel::CalculateResult::Shown) return;
    QMessageBox::warning(this, FromUtf8(layout::kMessageTitle),
                         FromUtf8(layout::OverflowMessage(result)));
}

QWidget* Form1::Widget(tavrel::Control control) const {
    return controls_[static_cast<std::size_t>(control)];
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
    auto* area = static_cast<QLabel*>(Widget(label));
    const QString caption = FromUtf8(text);
    area->setFont(AreaFont(area, font(), caption));
    area->setText(caption);
}

void Form1::MoveFocus(tavrel::Control control) {
    // As if the user had tabbed there: a button then shows its focus cue.
    Widget(control)->setFocus(Qt::TabFocusReason);
}

void Form1::EndProgram() {
    close();
    QCoreApplication::exit(0);
}
