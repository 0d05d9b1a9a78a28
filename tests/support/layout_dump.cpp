// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// layout-dump: prints the window's table for the shell tests; the format is in layout_dump.h.
#include "tests/support/layout_dump.h"

#include <cstdio>

int main(int argc, char**) {
    if (argc != 1) {
        std::fputs("usage: layout-dump\n", stderr);
        return 2;
    }
    std::fputs(testing_support::LayoutDump().c_str(), stdout);
    return 0;
}
