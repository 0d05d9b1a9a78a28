// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/qt/form1.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>

#include "window/qt/user_locale.h"

namespace {

namespace layout = tavrel::layout;
namespace rules = tavrel::rules;

QRect ToQRect(rules::PixelRect r) {
    return {r.left, r.top, r.width, r.height};
}
QColor Color(layout::Rgb c) {
    return {c.red, c.green, c.blue};
}
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A theme may give its font in pixels; the rules count in points.
double PointsOf(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

QFont FaceAt(const QString& face, double points) {
    QFont font;
    if (!face.isEmpty()) font.setFamilies({face});
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Where `text` reaches in `label` in `font`. QLabel starts a top-left aligned text at the indent,
// both across and down; the ink box is from the baseline, which lies an ascent below the line's
// top.
rules::TextReach AreaReach(const QFont& font, const QString& text, const QLabel* label) {
    const QFontMetricsF metrics(font, label);
    const QRectF ink = metrics.boundingRect(text);
    return {metrics.horizontalAdvance(text), ink.left(), ink.right(), metrics.ascent() + ink.top(),
            metrics.ascent() + ink.bottom()};
}

// A prompt paints its own red on black: a desktop's theme may hand every widget a new palette at
// run time, and the prompts' colours are the window's, not the theme's.
class PromptLabel final : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Color(layout::kBackground));
        painter.setPen(Color(layout::kPromptText));
        painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine,
                         text());
    }
};

// A red prompt on opaque black, sized to its caption; the palette says so to whoever asks.
void StylePrompt(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Color(layout::kBackground));
    palette.setColor(QPalette::WindowText, Color(layout::kPromptText));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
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
            QLabel* label = spec.look == layout::Look::Prompt
                                ? static_cast<QLabel*>(new PromptLabel(text, parent))
                            : spec.look == layout::Look::Result
                                ? static_cast<QLabel*>(new ResultLabel(text, parent))
                                : new QLabel(text, parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case layout::Kind::TextBox: {
            auto* box = new NumberBox(text, parent);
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
    widget->setFocusPolicy(spec.takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    if (spec.look == layout::Look::Prompt) {
        StylePrompt(static_cast<QLabel*>(widget));
    } else if (spec.look == layout::Look::Result) {
        StyleResult(static_cast<QLabel*>(widget));
    }
    return widget;
}

}  // namespace

Form1::Form1(QWidget* parent) : WindowFrame(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(FromUtf8(layout::kTitle));
    // paintEvent covers every pixel in black, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Created in the shared order, the focus chain following its stops.
    QWidget* previousStop = nullptr;
    for (const std::size_t i : rules::CreationOrder()) {
        widgets_[i] = MakeControl(this, layout::kControls[i]);
        if (!layout::kControls[i].takesFocus) continue;
        if (previousStop) setTabOrder(previousStop, widgets_[i]);
        previousStop = widgets_[i];
    }
    // Screen readers name each box by its prompt; without '&' in a caption no access key arises.
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (const auto names = layout::kControls[i].names) {
            static_cast<QLabel*>(widgets_[i])->setBuddy(Widget(*names));
        }
    }

    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const auto control = layout::kControls[i].control;
        if (!layout::kControls[i].takesFocus) continue;
        widgets_[i]->installEventFilter(this);  // Enter on the buttons, Ctrl+C everywhere
        if (layout::kControls[i].kind == layout::Kind::TextBox) QuietenFocusSelection(widgets_[i]);
        if (!control || !rules::IsCommandButton(*control)) continue;
        connect(static_cast<QPushButton*>(widgets_[i]), &QPushButton::clicked, this,
                [this, button = *control] { OnClick(button); });
    }
    Widget(tavrel::Control::lblArea)->setAccessibleDescription(FromUtf8(rules::kCopyDescription));
    announcer_ = new Announcer(this);

    LayOut();
    Widget(tavrel::Control::txtLength)->setFocus();
}

QRect Form1::Shape1Geometry() const {
    return ToQRect(rules::PlaceAt(layout::kShape1.place, LayoutDpi()));
}

void Form1::LayOut() {
    layingOut_ = true;
    uiPoints_ = PointsOf(font());
    // The title bar and borders: known once the window manager has framed the shown window.
    frame_ = frameGeometry().size() - geometry().size();
    QSize room(std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2);
    if (const QScreen* screen = this->screen()) {
        room = screen->availableGeometry().size() - frame_;
        // At a fractional scale the frame's share is rounded to whole logical pixels, and may
        // be a device pixel short.
        const qreal ratio = devicePixelRatioF();
        if (!frame_.isEmpty() && ratio != std::floor(ratio)) room -= QSize(1, 1);
    }
    scale_ = rules::ScaleForText(uiPoints_, 96, {room.width(), room.height()},
                                 [this](std::size_t i, double points) { return Need(i, points); });

    const auto installed = [](std::string_view face) {
        return QFontDatabase::hasFamily(FromUtf8(face));
    };
    const auto captionWidth = [](std::string_view face, double points, std::string_view caption) {
        return QFontMetrics(FaceAt(FromUtf8(face), points))
            .size(Qt::TextSingleLine, FromUtf8(caption))
            .width();
    };
    const rules::PromptFont prompts =
        rules::ChoosePromptFont(rules::kLinuxPromptStandIns, installed, captionWidth,
                                layout::kPromptPoints * scale_.factor, LayoutDpi());
    promptFont_ = FaceAt(FromUtf8(prompts.face), prompts.points);

    const QFont controls = ControlFont();
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        const layout::ControlSpec& spec = layout::kControls[i];
        const QRect place = ToQRect(rules::PlaceAt(spec.place, LayoutDpi()));
        if (spec.look == layout::Look::Prompt) {
            // Sized to its caption in the font used; only the top left corner is fixed.
            widgets_[i]->setFont(promptFont_);
            widgets_[i]->move(place.topLeft());
            widgets_[i]->adjustSize();
        } else {
            widgets_[i]->setFont(controls);
            widgets_[i]->setGeometry(place);
        }
    }
    const auto* area = static_cast<QLabel*>(Widget(tavrel::Control::lblArea));
    FitAreaFont(area->text());

    const rules::PixelSize client =
        rules::ClientAfterLayOut({width(), height()}, laidOut_, scale_.client);
    resize(client.width, client.height);
    laidOut_ = scale_.client;
    KeepOnScreen();
    update();
    layingOut_ = false;
}

void Form1::KeepOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr || !isVisible()) return;
    // The frame's top left corner moved, if need be, so that the whole frame is on the screen
    // (its top left corner first, where the window is larger than the screen).
    const QRect room = screen->availableGeometry();
    const QSize outer = size() + frame_;
    const QPoint at = frameGeometry().topLeft();
    const rules::PixelPoint inside =
        rules::FrameOnScreen({at.x(), at.y(), outer.width(), outer.height()},
                             {room.x(), room.y(), room.width(), room.height()});
    if (inside.x != at.x() || inside.y != at.y()) move(inside.x, inside.y);
}

rules::PixelSize Form1::Need(std::size_t control, double points) const {
    const layout::ControlSpec& spec = layout::kControls[control];
    if (spec.look == layout::Look::Prompt) return {0, 0};
    // The style's own size for the caption or a line of text, in the UI font at `points`, from a
    // stand-in of the same kind: the control itself keeps its font while the rule tries sizes.
    QFont font = this->font();
    font.setPointSizeF(points);
    if (spec.look == layout::Look::Result) {
        // The widest area at the indent, a clear pixel inside the frame, as FitAreaFont asks.
        const auto* label = static_cast<const QLabel*>(widgets_[control]);
        return rules::ResultNeed(AreaReach(font, FromUtf8(rules::kWidestArea), label),
                                 label->indent(), label->frameWidth());
    }
    if (spec.kind == layout::Kind::PushButton) {
        const QString caption = FromUtf8(spec.text);
        QPushButton probe(caption);
        probe.setFont(font);
        const QSize hint = probe.sizeHint();
        // A style's least width for any captioned button (Fusion's 80 pixels) is no need of the
        // caption's: on a screen too small for it, the caption still fits a narrower button.
        const QStyle* style = probe.style();
        const int across = QFontMetrics(font).horizontalAdvance(caption) +
                           style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &probe) +
                           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &probe);
        return {std::min(hint.width(), across), hint.height()};
    }
    QLineEdit probe;
    probe.setFont(font);
    return {0, probe.sizeHint().height()};
}

QFont Form1::ControlFont() const {
    // The desktop's own font, inherited, unless the screen is too small for the window it needs.
    if (scale_.controlPoints == uiPoints_) return {};
    QFont smaller = font();
    smaller.setPointSizeF(scale_.controlPoints);
    return smaller;
}

// lblArea shows the area in the controls' font, made smaller only as far as it takes for that
// text to fit whole where QLabel draws it. A clipped area would show a wrong number.
void Form1::FitAreaFont(const QString& text) {
    auto* label = static_cast<QLabel*>(Widget(tavrel::Control::lblArea));
    const QFont base = ControlFont().resolve(font());
    const QSize inside = label->contentsRect().size();
    const auto measure = [&](double points) {
        QFont font = base;
        font.setPointSizeF(points);
        return AreaReach(font, text, label);
    };
    const double points = rules::FitResultPoints(PointsOf(base), {inside.width(), inside.height()},
                                                 label->indent(), measure);
    if (points == PointsOf(base)) {
        label->setFont(ControlFont());
    } else {
        QFont smaller = base;
        smaller.setPointSizeF(points);
        label->setFont(smaller);
    }
}

void Form1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Color(layout::kBackground));
    // In device pixels, so that at a fractional scale all four sides come out equally thick.
    const qreal deviceRatio = devicePixelRatioF();
    painter.scale(1 / deviceRatio, 1 / deviceRatio);
    for (const rules::PixelRect& side : rules::OutlineSides(LayoutDpi() * deviceRatio)) {
        painter.fillRect(ToQRect(side), Color(layout::kShape1.color));
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            const auto* box = qobject_cast<const QLineEdit*>(watched);
            return CopyArea(box != nullptr && box->hasSelectedText());
        }
        // Outside a dialog a QPushButton takes only Space; Enter must press the focused button
        // too, without any button becoming the window's default.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const rules::EnterPress enter = rules::PressedByEnter(
                ControlOf(watched),
                {.modified = (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier,
                 .repeat = key->isAutoRepeat()});
            if (enter.pressed) static_cast<QPushButton*>(Widget(*enter.pressed))->click();
            if (enter.taken) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // No control focused (the window just activated by a click on the background, say).
    if (event->matches(QKeySequence::Copy) && CopyArea(false)) return;
    QWidget::keyPressEvent(event);
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on the result (a label, which passes it on), or the menu key wherever a
    // control has no menu of its own: the result's menu, at the result.
    QWidget* area = Widget(tavrel::Control::lblArea);
    if (event->reason() == QContextMenuEvent::Mouse && !area->geometry().contains(event->pos())) {
        event->ignore();
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(FromUtf8(rules::kCopyCaption));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!static_cast<QLabel*>(area)->text().isEmpty());
    connect(copy, &QAction::triggered, this, [this] { CopyArea(false); });
    menu.exec(event->reason() == QContextMenuEvent::Mouse
                  ? event->globalPos()
                  : area->mapToGlobal(area->rect().center()));
}

bool Form1::CopyArea(bool boxHasSelection) {
    // As shown, the locale's separator included.
    const QString area = static_cast<QLabel*>(Widget(tavrel::Control::lblArea))->text();
    switch (rules::WhatCtrlCCopies(boxHasSelection, area.toStdString())) {
        case rules::Copies::BoxSelection:
            return false;
        case rules::Copies::Area:
            QGuiApplication::clipboard()->setText(area);
            break;
        case rules::Copies::Nothing:
            break;
    }
    return true;
}

void Form1::changeEvent(QEvent* event) {
    // The desktop's font changed (a larger text size, say): the window follows it now. A new
    // palette or style needs nothing: the prompts paint their own colours, and the result's are
    // roles, which follow the desktop.
    if (event->type() == QEvent::FontChange && !layingOut_) LayOut();
    QWidget::changeEvent(event);
}

bool Form1::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (!screenFollowed_ && windowHandle() != nullptr) {
                screenFollowed_ = true;
                connect(windowHandle(), &QWindow::screenChanged, this, [this] { LayOut(); });
            }
            [[fallthrough]];
        case QEvent::Move:
            // The window manager has framed the window, or framed it anew: the frame must fit
            // the screen too.
            if (!layingOut_ && frameGeometry().size() - geometry().size() != frame_) LayOut();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void Form1::OnClick(tavrel::Control button) {
    const auto message = rules::Click(button, *this, UserDecimalSeparator().toStdString());
    if (message) {
        QMessageBox::warning(this, FromUtf8(rules::kMessageTitle), FromUtf8(*message));
    }
}

std::optional<tavrel::Control> Form1::ControlOf(const QObject* widget) const {
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (widgets_[i] == widget) return layout::kControls[i].control;
    }
    return std::nullopt;
}

QWidget* Form1::Widget(tavrel::Control control) const {
    return widgets_[layout::IndexOf(control)];
}

QLineEdit* Form1::Box(tavrel::TextBox box) const {
    return static_cast<QLineEdit*>(Widget(tavrel::ControlOf(box)));
}

std::string Form1::ReadText(tavrel::TextBox box) {
    return Box(box)->text().toStdString();
}

void Form1::SetText(tavrel::TextBox box, std::string_view text) {
    QLineEdit* edit = Box(box);
    if (edit->hasFocus()) {
        edit->setText(FromUtf8(text));
    } else {
        WithoutCaretEvent(edit, [edit, &text] { edit->setText(FromUtf8(text)); });
    }
}

void Form1::SetCaption(tavrel::Label label, std::string_view text) {
    const QString caption = FromUtf8(text);
    FitAreaFont(caption);
    SetResultText(static_cast<QLabel*>(Widget(tavrel::ControlOf(label))), caption);
    // Said before the focus moves on, so that the area comes first and then where the focus is.
    announcer_->Announce(FromUtf8(rules::AreaAnnouncement(text)));
}

void Form1::MoveFocus(tavrel::Control control) {
    // As if the user had tabbed there: a button then shows its focus cue.
    Widget(control)->setFocus(Qt::TabFocusReason);
}

void Form1::EndProgram() {
    close();
    QCoreApplication::exit(0);
}
