// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The one window as plain data: its title, size, colours, its twelve controls (the eleven of
// kControls with their places in twips, texts, looks and tab positions, and the twelfth, Shape1,
// the box outline of the diagram drawn on the background). Each front end (Qt on Linux, Win32 on
// Windows, the web page) builds its window from this table and nothing else, so that they cannot
// drift apart; the tests read it too.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "area/commands.h"

namespace tavrel::layout {

struct Rgb {
    unsigned char red, green, blue;
};

// Places and sizes are in twips, 1/1440 inch, from the top left corner of the client area. At 96
// dots per inch there are 15 to a pixel.
struct Twips {
    int left, top, width, height;
};

enum class Kind { Label, TextBox, PushButton };

enum class Look {
    Prompt,    // red caption text on black in the prompt font, sized to its caption
    Result,    // thin sunken border, the button face and button text colours, default font
    Standard,  // the toolkit's standard control of its kind
};

struct ControlSpec {
    std::string_view name;
    Kind kind;
    Look look;
    Twips place;  // for a prompt, only left and top hold: it takes the size of its caption
    std::string_view text;  // at start
    int tabPosition;
    bool takesFocus;
    std::optional<Control> control;  // how the commands address it, if they do
    std::optional<Control> names;    // for a prompt, the control it names for screen readers
};

inline constexpr std::string_view kTitle = "Area of a Tavrel";
inline constexpr int kClientWidth = 10605;  // twips: 707 x 602 pixels at 96 dpi
inline constexpr int kClientHeight = 9030;
inline constexpr Rgb kBackground{0, 0, 0};
inline constexpr Rgb kPromptText{255, 0, 0};
inline constexpr std::string_view kPromptFace = "OkayD";
inline constexpr int kPromptPoints = 12;

// In tab order.
// clang-format off
inline constexpr std::array<ControlSpec, 11> kControls{{
    // name          kind              look            place in twips            text at start      tab focus  commands' handle       names
    {"Label1",       Kind::Label,      Look::Prompt,   {0, 240, 1485, 240},      "Enter the Length", 0, false, {},                    Control::txtLength},
    {"Label2",       Kind::Label,      Look::Prompt,   {0, 840, 1425, 240},      "Enter the Width",  1, false, {},                    Control::txtWidth},
    {"Label3",       Kind::Label,      Look::Prompt,   {360, 1440, 495, 240},    "Area",             2, false, {},                    Control::lblArea},
    {"lblArea",      Kind::Label,      Look::Result,   {1680, 1320, 1215, 495},  "",                 3, false, Control::lblArea,      {}},
    {"txtLength",    Kind::TextBox,    Look::Standard, {1680, 120, 1215, 495},   "",                 4, true,  Control::txtLength,    {}},
    {"txtWidth",     Kind::TextBox,    Look::Standard, {1680, 720, 1215, 495},   "",                 5, true,  Control::txtWidth,     {}},
    {"cmdCalculate", Kind::PushButton, Look::Standard, {240, 2160, 1215, 495},   "Calculate",        6, true,  Control::cmdCalculate, {}},
    {"cmdClear",     Kind::PushButton, Look::Standard, {1680, 2160, 1215, 495},  "Clear",            7, true,  Control::cmdClear,     {}},
    {"cmdExit",      Kind::PushButton, Look::Standard, {3120, 2160, 1215, 495},  "Exit",             8, true,  Control::cmdExit,      {}},
    {"Label4",       Kind::Label,      Look::Prompt,   {4800, 6120, 675, 240},   "Length",           9, false, {},                    {}},
    {"Label5",       Kind::Label,      Look::Prompt,   {3000, 5040, 615, 240},   "Width",           10, false, {},                    {}},
}};
// clang-format on

// Shape1: a box outline drawn on the background, not filled, with square corners.
struct BoxOutline {
    Twips place;
    int linePixels;  // at 96 dpi; scaled with the density, never thinner
    Rgb color;
};
inline constexpr BoxOutline kShape1{{3840, 4320, 2895, 1695}, 2, {255, 0, 0}};

// Where in kControls a control stands: the one the commands address as `control`, or the one
// named `name`; kControls.size() for a name that is not there (such as "Shape1", which is no
// control of the table but drawn on the background).
constexpr std::size_t IndexOf(Control control) {
    std::size_t i = 0;
    while (i < kControls.size() && kControls[i].control != control) ++i;
    return i;
}
constexpr std::size_t IndexOf(std::string_view name) {
    std::size_t i = 0;
    while (i < kControls.size() && kControls[i].name != name) ++i;
    return i;
}
static_assert(IndexOf(Control::cmdExit) == 8 && IndexOf("Shape1") == kControls.size());

// The result label's text starts this many pixels (at 96 dpi) in from its frame, and its text
// keeps one pixel clear of the frame on every side: a glyph cut at the frame would show a wrong
// number.
inline constexpr int kResultIndent = 2;

}  // namespace tavrel::layout
