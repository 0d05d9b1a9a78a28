// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The tests' own route from twips to pixels, in integers as Win32's MulDiv rounds (halves away
// from zero): the reference the window's places are checked against.
#pragma once

namespace testing_support {

constexpr int MulDivPixels(int twips, int dpi) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

}  // namespace testing_support
