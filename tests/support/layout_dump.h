// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The window's table as text for the shell tests, so that no script copies a place by hand: the
// data alone, in twips, for the scripts to turn into pixels with their own arithmetic (never the
// rules' numbers that the window itself is drawn from).
//   client WIDTH HEIGHT
//   NAME KIND LEFT TOP WIDTH HEIGHT       KIND: prompt, result, box or button; a prompt's width
//                                         and height are its designed caption's
//   Shape1 outline LEFT TOP WIDTH HEIGHT LINE   LINE in pixels at 96 dpi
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
    return dump;
}

}  // namespace testing_support
