// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The accessibility layer: what screen readers get of the window's widgets (widgets.h) beyond
// Qt's defaults. It depends on those widgets and on Qt's public interfaces, never on Form1.
#pragma once

class QObject;
class QString;
class QAccessibleInterface;

// What a screen reader gets beyond Qt's defaults, for QAccessible::installFactory. Each is built
// from the widgets' public API and matched by its type, never by a name:
// - a WindowFrame (Form1) is a frame (a plain QWidget would be a "filler"), so its title is read
//   as the window's;
// - a ResultLabel is read as its prompt and its value together ("Area 12"), the value alone being
//   its text and accessible value; it is not labelled by the prompt, which would be read twice;
// - an Announcer is a notification;
// - a NumberBox is an editable text with its whole text as one run of text attributes (Qt's own
//   gives each character an empty run, from which Orca rebuilds the number short of its last
//   character), and its characters where the box draws them.
QAccessibleInterface* TavrelAccessibleFactory(const QString& className, QObject* object);
