// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, the diagram's outline on the window's black (window/icon_outline.h), drawn
// in code: a PNG would make Qt load every image-format plugin at start just to read it. The
// installed PNGs are made from DrawIcon by packaging/icons/make-icons, and a test keeps them equal.
QImage DrawIcon(int size);
// The same for launchers that crop icons to a shape (window/icon_outline.h).
QImage DrawMaskableIcon(int size);
QIcon TavrelIcon();  // 16, 32 and 48 pixels
// The scalable icon the desktop takes at any other size: the same outline at `size` as an SVG
// rectangle stroked along the middle of DrawIcon's line, so that at `size` it covers the same
// pixels.
QByteArray IconSvg(int size);
