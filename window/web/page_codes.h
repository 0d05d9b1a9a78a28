// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What the page and the module agree on beyond the window's table and rules: what tavrel_enter
// answers, which make_page writes into the page's facts.js so that the page reads the module's
// answers with the module's own numbers; the result's border, which make_page writes into
// layout.css and the module fits the area inside; the prompts' stand-ins a browser may have.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "window/rules.h"

namespace tavrel::web {

inline constexpr int kEnterKept = 0;          // the browser keeps the key
inline constexpr int kEnterTakenNothing = 1;  // the window takes it and presses nothing
inline constexpr int kEnterPressesFirst = 2;  // the window presses the button: this plus its number

// The result's border on each side, in CSS pixels.
inline constexpr int kResultBorder = 1;

// Both desktops' stand-ins for the prompts' face, each once: a browser may run on either, or on
// neither.
inline constexpr std::size_t kWindowsOnlyStandIns = [] {
    std::size_t count = 0;
    for (const auto face : rules::kWindowsPromptStandIns) {
        count += std::find(rules::kLinuxPromptStandIns.begin(), rules::kLinuxPromptStandIns.end(),
                           face) == rules::kLinuxPromptStandIns.end();
    }
    return count;
}();
inline constexpr auto kPromptStandIns = [] {
    std::array<std::string_view, rules::kLinuxPromptStandIns.size() + kWindowsOnlyStandIns> all{};
    std::size_t i = 0;
    for (const auto face : rules::kLinuxPromptStandIns) all[i++] = face;
    for (const auto face : rules::kWindowsPromptStandIns) {
        if (std::find(all.begin(), all.begin() + rules::kLinuxPromptStandIns.size(), face) ==
            all.begin() + rules::kLinuxPromptStandIns.size()) {
            all[i++] = face;
        }
    }
    return all;
}();
static_assert(!kPromptStandIns.back().empty(), "every place filled, no face twice");

}  // namespace tavrel::web
