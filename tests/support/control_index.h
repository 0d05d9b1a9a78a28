// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The table's index of a control named in a test, the test failing where the table has none.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "window/layout.h"

namespace testing_support {

inline std::size_t Index(std::string_view name) {
    const std::size_t i = tavrel::layout::IndexOf(name);
    EXPECT_LT(i, tavrel::layout::kControls.size()) << name;
    return i;
}

}  // namespace testing_support
