// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The window's table as text for the shell tests, so that no script copies a place by hand: the
// data alone, in twips, for the scripts to turn into pixels with their own arithmetic (never the
// rules' numbers that the window itself is drawn from).
//   client WIDTH HEIGHT
//   NAME KIND LEFT TOP WIDTH HEIGHT       KIND: prompt, result, box or button; a prompt's width
//                                         and height are its designed caption's
//   Shape1 outline LEFT TOP WIDTH HEIGHT LINE   LINE in pixels at 96 dpi
//   title TEXT                            the window's title, to the line's end
//   caption NAME TEXT                     a control's text at start (a prompt's or a button's
//                                         caption), to the line's end; none for an empty one
//   names PROMPT CONTROL                  the prompt that names CONTROL for screen readers
//   colour WHAT RED GREEN BLUE            WHAT: background, prompts (their text), outline
// The tests take captions and colours from here; one test pins the table's own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "window/layout.h"

namespace testing_support {

inline std::string LayoutDump() {
    namespace layout = tavrel::layout;
    std::string dump;
    const auto words = [&dump](std::initializer_list<std::string_view> list) {
        for (const std::string_view word : list) {
            if (!dump.empty() && dump.back() != '\n') dump += ' ';
            dump += word;
        }
    };
    const auto numbers = [&](std::initializer_list<int> list) {
        for (const int n : list) words({std::to_string(n)});
    };
    const auto place = [&](const layout::Twips& t) { numbers({t.left, t.top, t.width, t.height}); };
    words({"client"});
    numbers({layout::kClientWidth, layout::kClientHeight});
    dump += '\n';
    for (const layout::ControlSpec& spec : layout::kControls) {
        const char* kind = spec.look == layout::Look::Prompt    ? "prompt"
                           : spec.look == layout::Look::Result  ? "result"
                           : spec.kind == layout::Kind::TextBox ? "box"
                                                                : "button";
        words({spec.name, kind});
        place(spec.place);
        dump += '\n';
    }
    words({"Shape1", "outline"});
    place(layout::kShape1.place);
    numbers({layout::kShape1.linePixels});
    dump += '\n';
    words({"title", layout::kTitle});
    dump += '\n';
    const auto nameOf = [](tavrel::Control control) {
        return layout::kControls[layout::IndexOf(control)].name;
    };
    for (const layout::ControlSpec& spec : layout::kControls) {
        if (!spec.text.empty()) {
            words({"caption", spec.name, spec.text});
            dump += '\n';
        }
        if (spec.names) {
            words({"names", spec.name, nameOf(*spec.names)});
            dump += '\n';
        }
    }
    const auto colour = [&](std::string_view what, layout::Rgb c) {
        words({"colour", what});
        numbers({c.red, c.green, c.blue});
        dump += '\n';
    };
    colour("background", layout::kBackground);
    colour("prompts", layout::kPromptText);
    colour("outline", layout::kShape1.color);
    return dump;
}

}  // namespace testing_support
