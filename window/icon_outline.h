// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The program's icon, drawn alike by the window at run time and by the generator of the packaged
// icon files: one geometry for every size.
#pragma once

namespace tavrel::icon {

// A red box outline on black like the diagram, in a square of `size` pixels:
// inset by an eighth at the sides and about 5/16 at top and bottom, with a line that thickens
// with the size so that it stays visible. Right and bottom are inclusive.
struct IconOutline {
    int left, top, right, bottom, stroke;
};
constexpr IconOutline IconOutlineFor(int size) {
    return {size / 8, size * 5 / 16, size - size / 8 - 1, size - size * 5 / 16 - 1,
            size >= 32 ? size / 16 : 1};
}
// Whether the icon's pixel at (x, y) is red; all others are black.
constexpr bool IconPixelIsRed(int size, int x, int y) {
    const IconOutline o = IconOutlineFor(size);
    const bool insideBox = x >= o.left && x <= o.right && y >= o.top && y <= o.bottom;
    const bool onLine = x < o.left + o.stroke || x > o.right - o.stroke || y < o.top + o.stroke ||
                        y > o.bottom - o.stroke;
    return insideBox && onLine;
}

// The same icon for launchers that crop it to a circle or a rounded square (a web app's
// "maskable" icon): the drawing at four fifths, centred on black, so that the whole outline lies
// inside the central circle of 80 % that every such mask keeps.
constexpr bool MaskableIconPixelIsRed(int size, int x, int y) {
    const int inner = size * 4 / 5;
    const int offset = (size - inner) / 2;
    return x >= offset && y >= offset && x < offset + inner && y < offset + inner &&
           IconPixelIsRed(inner, x - offset, y - offset);
}

}  // namespace tavrel::icon
