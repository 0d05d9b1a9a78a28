// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// Every rule about the window that is not plain data: where things fall in pixels at a density,
// how large the whole window must be for the desktop's text, which face the prompts take, how
// small the area's font must get, what a click runs. Toolkit-free: each front end supplies only
// what its toolkit knows (a measure of some text, the UI font's size, the screen's room) and
// applies the answers, so that the Qt window, the Win32 window and the web page cannot drift
// apart. A rule that only one front end takes lives beside it (the page's in
// window/web/page_rules.h).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "area/commands.h"
#include "window/layout.h"

namespace tavrel::rules {

// ----- Places and focus

// The order to create the controls in: the table's, which is tab order, except that each prompt
// comes just before the control it names, as Windows' screen readers name a box by the static
// text before it. The focus stops keep their tab positions' order; both front ends create in it.
constexpr std::array<std::size_t, layout::kControls.size()> CreationOrder() {
    std::array<std::size_t, layout::kControls.size()> order{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        if (layout::kControls[i].names) continue;  // made with the control it names
        for (std::size_t p = 0; p < layout::kControls.size(); ++p) {
            if (layout::kControls[i].control &&
                layout::kControls[p].names == layout::kControls[i].control) {
                order[next++] = p;
            }
        }
        order[next++] = i;
    }
    return order;
}

// The order a page reads its controls in, as the eye does: top to bottom, then left to right, by
// where each control stands (its prompt just before it, as in CreationOrder), the diagram's words
// last. A screen reader's browse mode follows it; the focus stops keep their tab order in it.
constexpr std::array<std::size_t, layout::kControls.size()> ReadingOrder() {
    std::array<std::size_t, layout::kControls.size()> order = CreationOrder();
    // The place a control is read by: its own, or for a prompt that names one, that control's.
    const auto at = [](std::size_t i) {
        const layout::ControlSpec& spec = layout::kControls[i];
        const std::size_t of = spec.names ? layout::IndexOf(*spec.names) : i;
        return std::pair{layout::kControls[of].place.top, layout::kControls[of].place.left};
    };
    // A stable insertion sort: a prompt and its control share a place and stay in that order.
    for (std::size_t i = 1; i < order.size(); ++i) {
        for (std::size_t j = i; j > 0 && at(order[j]) < at(order[j - 1]); --j) {
            std::swap(order[j], order[j - 1]);
        }
    }
    return order;
}

struct PixelRect {
    int left, top, width, height;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
struct PixelSize {
    int width, height;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
struct PixelPoint {
    int x, y;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// A length in twips in pixels at `dotsPerInch`, rounded to the nearest, halves away from zero as
// Win32's MulDiv rounds. 96 gives Qt's logical pixels; the density may be fractional, as a window
// scaled for large text is.
int PixelsAt(int twips, double dotsPerInch);
// Each of left, top, width and height rounded so.
PixelRect PlaceAt(const layout::Twips& place, double dotsPerInch);
// The client area, 707 x 602 at 96 dpi.
PixelSize ClientAt(double dotsPerInch);
// Twips in pixels at a density, unrounded.
double Exact(int twips, double dotsPerInch);
// Where the controls and the diagram end, in twips from the client area's top left corner, with
// a prompt's line to spare (a prompt takes its caption's size, which may be larger than its
// place): the part of the client area that must be on the screen.
layout::Twips Extent();

// Shape1's four sides as filled rectangles in device pixels (top, bottom, left, right): each
// outer edge rounded once from its place, so that all four sides come out equally thick at any
// scale, the line scaled with the density and never thinner than at 96 dpi.
std::array<PixelRect, 4> OutlineSides(double dotsPerInch);

// ----- Large text: the window grows as a whole

// The smallest size any text of the window may take.
inline constexpr double kSmallestPoints = 1.0;

struct WindowScale {
    double factor;         // every place, the prompts' points and the outline, times this
    double controlPoints;  // the boxes', buttons' and result's font: the UI font's unless the
                           // screen is too small for the window it would need
    PixelSize client;      // the client area: the table's at the factor, within the screen's room
    friend bool operator==(const WindowScale&, const WindowScale&) = default;
};
// What a control needs, in pixels at the density the window is measured at, for its text whole
// in the UI font at `points`: a button its caption (width and height), a box a line of text
// (height; width 0). {0, 0} for a control that needs nothing.
// The result needs its widest text (kWidestArea) whole at the indent, a clear pixel inside its
// frame.
using ControlNeed = std::function<PixelSize(std::size_t control, double points)>;
// The widest area there can be: seven significant digits, a sign and an exponent, in the digit
// that most faces draw widest.
inline constexpr std::string_view kWidestArea = "-8.888888E+38";
// The UI font's size on both platforms' standard desktops. The table's result box is narrower
// than kWidestArea at this size; that shortfall, in pixels, is allowed there (so that at the
// standard font nothing changes), less and less above it and not at all from 13.5 pt on: beyond
// it the box grows with its text like the captions' buttons, so that under large text the area
// is drawn at the size the user chose.
inline constexpr double kStandardPoints = 9;
// The smallest factor at or above 1 with which every control's need fits its place. The client
// area is the table's at that factor, cut to `available` (the screen's room for it, frame
// deducted, at the same density): the controls stand in its top left part, so only empty
// background is lost. Where even the controls and the diagram would not fit, the factor is the
// largest with which they do (down to kSmallestFactor, below 1 on a screen smaller than the
// table) and the control font shrinks in half points just far enough (where a control's least
// height is too tall for the window at any size, far enough for the text across). At the standard
// UI font on a screen with room for the table, the factor is exactly 1 and the client the table's.
WindowScale ScaleForText(double uiPoints, double dotsPerInch, PixelSize available,
                         const ControlNeed& need);
inline constexpr double kSmallestFactor = 0.5;

// The client size to give the window after a layout: the layout's `designed` size, unless the
// user resized the window since the layout before (it is no longer `laidOutBefore`; none before
// the first): a window the user enlarged keeps its size, grown to `designed` where smaller.
PixelSize ClientAfterLayOut(PixelSize now, std::optional<PixelSize> laidOutBefore,
                            PixelSize designed);

// Where the window's frame (its top left corner, its size with title bar and borders) goes so
// that all of it stands on the screen's free area `room`: moved as little as possible, and where
// it is larger than the room, its top left corner at the room's, so that the title bar and the
// controls stay reachable.
PixelPoint FrameOnScreen(PixelRect frame, PixelRect room);

// ----- The prompts' face

// Where "OkayD" is missing, these stand in, first to last; each front end names its platform's.
inline constexpr std::array<std::string_view, 5> kLinuxPromptStandIns{
    "Liberation Sans Narrow", "Nimbus Sans Narrow", "Arial Narrow", "DejaVu Sans Condensed",
    "Ubuntu Condensed"};
inline constexpr std::array<std::string_view, 3> kWindowsPromptStandIns{
    "Bahnschrift Condensed", "Arial Narrow", "Liberation Sans Narrow"};

using FaceInstalled = std::function<bool(std::string_view face)>;
// A caption's width in `face` at `points`, in pixels at the density given below.
using CaptionWidth =
    std::function<int(std::string_view face, double points, std::string_view caption)>;
struct PromptFont {
    std::string_view face;  // "" for the toolkit's default face
    double points;
    friend bool operator==(const PromptFont&, const PromptFont&) = default;
};
// The face at `points` (12 times the window's factor): "OkayD" if installed; else the first
// installed stand-in with which every prompt stays short of the control to its right; else the
// installed one that comes closest; else "" (the toolkit's default face). Then the size: from
// `points` down in half points until, in that face, every prompt stays short of its neighbour
// (at least kSmallestPoints), so that no box covers the end of a prompt.
PromptFont ChoosePromptFont(std::span<const std::string_view> standIns,
                            const FaceInstalled& installed, const CaptionWidth& width,
                            double points, double dotsPerInch);

// ----- The area's font

// Where a text's ink and advance reach, in pixels, from the point where the toolkit starts it
// (the top left corner of its line). Right and bottom are exclusive.
struct TextReach {
    double advance;  // where the next text would start
    double inkLeft, inkRight;
    double top, bottom;  // the ink's, or the line's where the toolkit knows only that
};
using MeasureText = std::function<TextReach(double points)>;
// From `uiPoints` down in half points, the first size at which the text, started at the indent
// in a label whose inside is `inside`, stays a clear pixel inside it all round: a glyph cut at
// the frame would show a wrong number.
double FitResultPoints(double uiPoints, PixelSize inside, int indent, const MeasureText& measure);
// What the result label needs for `widest` (kWidestArea's reach) whole, as FitResultPoints asks:
// the text from the indent, a clear pixel, and the label's frame (`frameWidth` on each side).
PixelSize ResultNeed(const TextReach& widest, int indent, int frameWidth);

// ----- Clicks

// The three push buttons, each bound to its command.
bool IsCommandButton(Control control);
// A press of Enter as the toolkit reports it: with Ctrl, Shift or Alt held, and whether it is a
// held key's repeat.
struct EnterKey {
    bool modified = false;
    bool repeat = false;
};
// What Enter does where the focus is. On a push button the window takes every Enter from the
// toolkit (whose own handling presses on each repeat, with modifiers, or a default button) and
// presses the focused button once per press of a plain Enter; nothing for the repeats of a held
// key (which would press Calculate and then, the focus moved, Clear) or with a modifier. Elsewhere
// (a box, no control) the toolkit keeps the key, and no button is pressed.
struct EnterPress {
    bool taken;                      // the window handles this Enter; the toolkit must not
    std::optional<Control> pressed;  // the button to press, if any
    friend bool operator==(const EnterPress&, const EnterPress&) = default;
};
EnterPress PressedByEnter(std::optional<Control> focused, EnterKey key = {});
// Runs the command of a click on `button`. The message to show the user, if the command has
// one, in a box titled kMessageTitle; after Exit the window is gone and nothing may follow.
std::optional<std::string_view> Click(Control button, WindowOperations& form,
                                      std::string_view decimalSeparator);
inline constexpr std::string_view kMessageTitle = "Tavrel";

// ----- Copying the area

// What Ctrl+C copies, wherever the focus is: the selection of the focused box, which the box
// copies itself; else the area as shown; nothing while the result is empty (the clipboard keeps
// what it holds). Copying never moves the focus.
enum class Copies { BoxSelection, Area, Nothing };
Copies WhatCtrlCCopies(bool focusedBoxHasSelection, std::string_view area);
// The result's context menu holds this one item, the same copy; screen readers read the
// description with the result.
inline constexpr std::string_view kCopyCaption = "Copy";
inline constexpr std::string_view kCopyDescription = "Ctrl+C copies the area.";

// ----- What screen readers are told

// What a screen reader says when the command sets the result, without the focus going there:
// the result's prompt and the area ("Area 12") after Calculate, "Cleared" after Clear empties
// the window. An overflow changes no result: its message box is read instead. Qt raises it as a
// notification, Win32 as the result's name in its live region.
std::string AreaAnnouncement(std::string_view area);
inline constexpr std::string_view kClearedAnnouncement = "Cleared";
// How long an announcement stays in the window after it is made, in milliseconds: then it is
// taken away, so that a screen reader's review finds no old "Area 12" or "Cleared" in it. Long
// past the moment a screen reader takes the announcement in, on a busy machine too.
inline constexpr int kAnnouncementLingersMs = 3000;
// The result's name where a screen reader reads it as one object with its prompt: "Area 12", or
// "Area" while it is empty.
std::string ResultName(std::string_view area);

// ----- The area's decimal separator

// The area is written in Latin digits, so its separator is the one that goes with them. A locale
// whose own digits are not Latin (Arabic-Indic in ar_EG, Persian in fa_IR, …) names the
// separator of its own digits, such as U+066B; with Latin digits those locales write ".".
// `localeZeroDigit` is the locale's digit zero, UTF-8.
std::string_view SeparatorForLatinDigits(std::string_view localeSeparator,
                                         std::string_view localeZeroDigit);

}  // namespace tavrel::rules
