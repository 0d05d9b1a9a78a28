// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The rules of the web page alone: how large the window is for the user's text size at any zoom
// and on any screen, and where its controls stand in a page narrower than the window. Toolkit-free
// and built natively too, so that they are tested without a browser; on the shared measures of
// window/rules.h.
#pragma once

#include <array>
#include <span>

#include "window/layout.h"
#include "window/rules.h"

namespace tavrel::page {

using rules::ControlNeed;
using rules::PixelPoint;
using rules::PixelRect;
using rules::PixelSize;

// A browser's page never shrinks its text below the user's size, as the desktop window does to
// stay on a small screen: zoom must enlarge. The window grows for the text as on the desktop and
// never shrinks; on a touch screen it grows further, until every box and button is a fingertip
// high, and the controls' text is at least the size below which a phone zooms into a box that is
// being typed in.
inline constexpr int kTouchTargetPixels = 44;
inline constexpr double kTouchTextPoints = 12;  // 16 CSS pixels
struct PageScale {
    double factor;
    double controlPoints;
    friend bool operator==(const PageScale&, const PageScale&) = default;
};
PageScale ScaleForPage(double uiPoints, bool touch, const ControlNeed& need);

// Where the page's controls stand, in CSS pixels. Where the window's controls and diagram fit
// across `room` at `factor`, the window as the table has it (its client cut to the room, as
// ScaleForText cuts it, down to the controls' extent, below which the page scrolls). Else the
// same controls in one column, in reading order: each prompt on its line above its box or the
// result, each of these the column's width; the three buttons in a row where each caption fits
// its share, else one below the other; then the diagram, its words kept where they stand to the
// outline, narrowed to the column where it is wider. A margin of kColumnMargin around and between.
// `sizes` holds what each control takes at the page's fonts: a prompt its caption's size, the
// other controls their need (at least; a box's or button's height is never less than the
// table's at the factor).
struct PagePlaces {
    bool oneColumn;
    // A prompt's width and height are its caption's.
    std::array<PixelRect, layout::kControls.size()> controls;
    // Where the diagram's outline is drawn from: the table's top left corner, moved there, and
    // the factor the outline and its words' places take (the window's, less only where the
    // column is narrower than the diagram).
    PixelPoint diagramOrigin;
    double diagramFactor;
    PixelSize client;
    friend bool operator==(const PagePlaces&, const PagePlaces&) = default;
};
inline constexpr int kColumnMargin = 120;  // twips: 8 CSS pixels at the factor 1
// The narrowest room, in CSS pixels, in which the page shows the window at `factor`.
int PageWindowWidth(double factor);
PagePlaces PlacePage(double factor, PixelSize room,
                     std::span<const PixelSize, layout::kControls.size()> sizes);

}  // namespace tavrel::page
